/*
 * Builds and runs the modal settings window: the constructor lays out the pages, FormShow loads
 * the data, and bOKClick stores it. Plain controls travel as one TUstawieniaOkna, which
 * UstawWartosci puts on screen and Wartosci collects again, so their edits wait for the save
 * button. Property grids are bound to the settings object by property name, while fonts, colours,
 * margins, style links and warehouse settings are written to it as soon as they are chosen. Most
 * button handlers run inside bezpiecznieUstawienia, which turns EAbort into a quiet stop. The
 * PokazUstawienia functions at the end create the window, pick its page and run it.
 */
#include "shell/ui/ustawieniadrukowania.h"

#include "core/Ustawienia.h"
#include "core/woxDaty.h"
#include "core/WoxFiles.h"
#include "core/woxDefs.h"
#include "core/woxKalendarz.h"
#include "core/woxStringList.h"
#include "shell/woxSlowniki.h"
#include "shell/woxUstawienia.h"
#include "shell/woxWierszeUstawien.h"
#include "core/woxHTML.h"
#include "core/woxJoin.h"
#include "core/woxNtp.h"
#include "store/Wox_dm.h"
#include "platform/SystemFacts.h"
#include "shell/woxMowa.h"
#include "shell/woxPortyCOM.h"
#include "ui/Czcionka.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxColor.h"
#include "ui/woxEdit.h"
#include "ui/woxGetOkres.h"
#include "ui/woxGrid.h"
#include "ui/woxHtml.h"
#include "ui/woxInputBox.h"
#include "ui/woxPageControl.h"
#include "ui/woxPickDlg.h"
#include "ui/woxPropGrid.h"
#include "ui/woxRAL.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>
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
#include <exception>

// Supplies the names of the system's printers to FormShow. While it is unset the label printer
// list stays empty, but a name can still be typed or loaded from the settings.
std::function<QStringList()> DrukarkiSystemu;
// Called by bOKClick after the values are stored and the dialog accepted, so it can read the new
// settings. It does not run when the window is cancelled or when storing throws.
std::function<void()> PoZapisaniuUstawien;

namespace {

// Runs a handler and swallows EAbort, the exception that means a quiet stop, so an abandoned
// action does not escape into Qt's signal delivery. Other exceptions pass through unchanged. A new
// button that can abort should be connected through this or through podlacz.
template <class F> void bezpiecznieUstawienia(F&& f)
{
    try {
        f();
    } catch (const EAbort&) {
    }
}

// Translates the row kind of the settings tables into the editor kind of the property grid.
// Headings do not get here, because ZbudujSiatke handles them first; plain text and kinds not
// listed become pkString.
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

// Turns the time part of a TDateTime, a fraction of a day, into hours and minutes: 0.3125 * 1440 =
// 450 minutes, which gives 7:30. Rounding matters because a fraction such as 440/1440 may come
// back slightly below 440 and would otherwise lose a minute. The modulo drops whole days and turns
// a value rounded up to 1440 into 0:00.
QTime czasZ(TDateTime t)
{
    const int minuty = int(std::lround(t * 24 * 60)) % (24 * 60);
    return QTime(minuty / 60, minuty % 60);
}

// The inverse of czasZ at minute precision: 16:30 is 990 minutes, and 990 / 1440 gives 0.6875.
// Seconds are dropped.
TDateTime czasNa(const QTime& t) { return (t.hour() * 60 + t.minute()) / (24.0 * 60.0); }

} // namespace

// Creates the controls and connects them, but reads no settings. Loading waits for FormShow,
// because the callers set Strona or TylkoStrona after construction. The widgets belong to their Qt
// parents, so nothing here is deleted by hand.
TeUstawienia::TeUstawienia(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Ustawienia aplikacji"));
    SetBorderWidth(8);
    resize(992, 635);
    auto* uklad = new QVBoxLayout(this);
    pages = new TwoxPageControl(this);
    pages->setObjectName(QStringLiteral("pages"));
    pages->SetTabWidth(84);
    pages->SetUnSelectedColor(RGBToColor(242, 242, 242));
    uklad->addWidget(pages, 1);
    panelDolny = new QWidget(this);
    auto* dol = new QHBoxLayout(panelDolny);
    bSprawdzCzas = new TwoxClickableLabel(panelDolny);
    bSprawdzCzas->setObjectName(QStringLiteral("bSprawdzCzas"));
    bSprawdzCzas->SetCaption(QStringLiteral("Sprawdź datę i czas"));
    bSprawdzCzas->SetAutoSize(true);
    dol->addWidget(bSprawdzCzas);
    dol->addStretch(1);
    bOK = new QPushButton(QStringLiteral("Zachowaj zmiany"), panelDolny);
    bOK->setDefault(true);
    dol->addWidget(bOK);
    uklad->addWidget(panelDolny);
    connect(bOK, &QPushButton::clicked, this, [this] { bezpiecznieUstawienia([this] { bOKClick(); }); });
    // This label reports clicks through its own OnClick callback rather than a Qt signal, so
    // podlacz, which takes a QPushButton, cannot connect it and the wrapper is written out here.
    bSprawdzCzas->OnClick = [this](T_woxLabel*) { bezpiecznieUstawienia([this] { bSprawdzCzasClick(); }); };

    // Adds an empty property grid to a widget and registers it in siatki_ under its name.
    // ZbudujSiatke finds it by that name and asks WierszeSiatki for its rows, so the name must
    // match the one used there. The widget must already have a layout, which is why the group box
    // and the inner tabs below get theirs before this is called.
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
    // The position in this list is what gets stored, not the text, so the order of
    // PozycjeWyswietlaj is part of the saved data.
    cbWyswietlaj = new QComboBox(s);
    cbWyswietlaj->addItems(PozycjeWyswietlaj());
    fWyglad->addRow(QStringLiteral("Standardowo pokaż:"), cbWyswietlaj);
    static_cast<QVBoxLayout*>(s->layout())->addLayout(fWyglad);

    siatka(strona(QStringLiteral("tsAplikacja"), QStringLiteral("Działanie")), QStringLiteral("aplikacja"));
    siatka(strona(QStringLiteral("tsCyfrowe"), QStringLiteral("Usługi")), QStringLiteral("cyfrowe"));

    s = strona(QStringLiteral("tsFakturowanie2"), QStringLiteral("Faktury"));
    auto* gKlasyczna = new QGroupBox(QStringLiteral("Wizualizacja klasyczna"), s);
    auto* fKlasyczna = new QFormLayout(gKlasyczna);
    lbStylFaktur = klikany(gKlasyczna, QStringLiteral("lbStylFaktur"));
    bPokazStylFaktur = klikany(gKlasyczna, QStringLiteral("bPokazStylFaktur"), QStringLiteral("Zobacz szczegóły"));
    auto* wStylFaktur = new QHBoxLayout;
    wStylFaktur->addWidget(lbStylFaktur, 1);
    wStylFaktur->addWidget(bPokazStylFaktur);
    fKlasyczna->addRow(QStringLiteral("Styl dla faktur:"), wStylFaktur);
    lbFakturyMarginesy = klikany(gKlasyczna, QStringLiteral("lbFakturyMarginesy"));
    fKlasyczna->addRow(QStringLiteral("Ustaw marginesy:"), lbFakturyMarginesy);
    // Fonts 0 to 2 of CzcionkiOkna, the three used for invoices; the end of the range is
    // exclusive. Fonts 3 to 5 and 6 to 10 are added on the printing page, which together covers
    // all eleven entries.
    dodajCzcionki(fKlasyczna, gKlasyczna, 0, 3);
    bKolor_Faktury = klikany(gKlasyczna, QStringLiteral("bKolor_Faktury"), QStringLiteral("Ustaw kolor"));
    lbKolor_Faktury = new QLabel(gKlasyczna);
    fKlasyczna->addRow(bKolor_Faktury, lbKolor_Faktury);
    s->layout()->addWidget(gKlasyczna);
    auto* gKsef = new QGroupBox(QStringLiteral("Opcje bez znaczenia w kontekście KSEF"), s);
    gKsef->setLayout(new QVBoxLayout);
    siatka(gKsef, QStringLiteral("faktury"));
    s->layout()->addWidget(gKsef);
    s->layout()->addWidget(new QLabel(QStringLiteral("Stopka faktury:"), s));
    eStopkaFaktury = new QPlainTextEdit(s);
    eStopkaFaktury->setMaximumHeight(80);
    s->layout()->addWidget(eStopkaFaktury);

    s = strona(QStringLiteral("tsMagazyn2"), QStringLiteral("Magazyn"));
    pcMagazyn = new QTabWidget(s);
    s->layout()->addWidget(pcMagazyn);
    auto* tsMagazyny1 = new QWidget(pcMagazyn);
    tsMagazyny1->setObjectName(QStringLiteral("tsMagazyny1"));
    auto* uMagazyny = new QVBoxLayout(tsMagazyny1);
    sgNazwyMagazynu = new TwoxGrid(tsMagazyny1);
    sgNazwyMagazynu->setObjectName(QStringLiteral("sgNazwyMagazynu"));
    sgNazwyMagazynu->SetColCount(6);
    sgNazwyMagazynu->SetColumnHeaders({QStringLiteral("lp"), QStringLiteral("nazwa systemowa"), QStringLiteral("Twoja nazwa"),
                                       QStringLiteral("pozycji"), QStringLiteral("rozmiar"), QStringLiteral("status")});
    const int szerokosciMagazynow[] = {32, 240, 240, 64, 72, 120};
    for (int i = 0; i < 6; ++i)
        sgNazwyMagazynu->SetColWidth(i, szerokosciMagazynow[i]);
    sgNazwyMagazynu->Loaded();
    uMagazyny->addWidget(sgNazwyMagazynu, 1);
    auto* dolMagazynow = new QHBoxLayout;
    dolMagazynow->addWidget(new QLabel(QStringLiteral("Pierwszego i ostatniego magazynu nie można wyłączyć."), tsMagazyny1), 1);
    bMagazyn_Nazwa = klikany(tsMagazyny1, QStringLiteral("bMagazyn_Nazwa"), QStringLiteral("Zmień ustawienia"));
    dolMagazynow->addWidget(bMagazyn_Nazwa);
    uMagazyny->addLayout(dolMagazynow);
    pcMagazyn->addTab(tsMagazyny1, QStringLiteral("Magazyny"));
    auto* tsDokumentyMagazynowe = new QWidget(pcMagazyn);
    tsDokumentyMagazynowe->setLayout(new QVBoxLayout);
    tsDokumentyMagazynowe->layout()->addWidget(new QLabel(QStringLiteral("Ustawienia wydruków dokumentów magazynowych są wspólne "
                                                                         "z ustawieniami fakturowania. "),
                                                          tsDokumentyMagazynowe));
    siatka(tsDokumentyMagazynowe, QStringLiteral("magazynowe"));
    pcMagazyn->addTab(tsDokumentyMagazynowe, QStringLiteral("Dokumenty magazynowe"));
    // Connected after both tabs were added, so building the tab widget does not read the
    // warehouses while the window is still being constructed. FormShow makes the first read
    // itself, and later each return to this tab reads them again.
    connect(pcMagazyn, &QTabWidget::currentChanged, this, [this, tsMagazyny1](int) {
        if (pcMagazyn->currentWidget() == tsMagazyny1)
            bezpiecznieUstawienia([this] { tsMagazyny1Show(); });
    });
    sgNazwyMagazynu->OnClick = [this](QObject*) { sgNazwyMagazynuClick(); };
    sgNazwyMagazynu->OnDblClick = [this](TwoxGrid*) { bezpiecznieUstawienia([this] { bMagazyn_NazwaClick(); }); };
    // Styles a warehouse row from the entry of wierszeMagazynow_ with the same index: italic for
    // an empty one, bold for a visible one, a grey background for one switched off. Styles can
    // combine, so an empty visible warehouse is both bold and italic. A selected row keeps its
    // normal look, and the range check covers a row without an object and a moment when the
    // entries are being read again.
    sgNazwyMagazynu->OnGetCellColor3 = [this](T_WoxGrid*, TWoxBaseObject* obj, int, bool sel, QColor& brush, QColor&, bool&,
                                              QFont& styl) {
        const int nr = obj ? sgNazwyMagazynu->List().IndexOf(obj) : -1;
        if (sel || nr < 0 || nr >= wierszeMagazynow_.size())
            return;
        const TWierszMagazynu& w = wierszeMagazynow_[nr];
        if (w.Pusty)
            styl.setItalic(true);
        if (w.Widoczny)
            styl.setBold(true);
        if (w.Wylaczony)
            brush = QColor(249, 249, 249);
    };
    podlacz(bMagazyn_Nazwa, &TeUstawienia::bMagazyn_NazwaClick);

    s = strona(QStringLiteral("fiskalizacja"), QStringLiteral("Fiskalizacja"));
    auto* wFiskalne = new QHBoxLayout;
    bSzukajPortu = klikany(s, QStringLiteral("bSzukajPortu"), QStringLiteral("Szukaj dostępnych portów COM"));
    bTestujDrukarkeFiskalna = klikany(s, QStringLiteral("bTestujDrukarkeFiskalna"), QStringLiteral("Przetestuj połączenie"));
    wFiskalne->addWidget(bSzukajPortu);
    wFiskalne->addWidget(bTestujDrukarkeFiskalna);
    wFiskalne->addStretch(1);
    static_cast<QVBoxLayout*>(s->layout())->addLayout(wFiskalne);
    siatka(s, QStringLiteral("fiskalizacjaFaktury"));
    podlacz(bSzukajPortu, &TeUstawienia::bSzukajPortuClick);
    podlacz(bTestujDrukarkeFiskalna, &TeUstawienia::bTestujDrukarkeFiskalnaClick);
    siatka(strona(QStringLiteral("tsHandel"), QStringLiteral("Handlowe")), QStringLiteral("handlowe"));

    s = strona(QStringLiteral("tsDrukowanie"), QStringLiteral("Drukowanie"));
    auto* drukowanie = new QTabWidget(s);
    pcDrukowanie = drukowanie;
    s->layout()->addWidget(drukowanie);

    auto* style = new QWidget(drukowanie);
    auto* fStyle = new QFormLayout(style);
    lbStylOgolny = klikany(style, QStringLiteral("lbStylOgolny"));
    bPokazStylOgolny = klikany(style, QStringLiteral("bPokazStylOgolny"), QStringLiteral("Zobacz szczegóły"));
    auto* wStylOgolny = new QHBoxLayout;
    wStylOgolny->addWidget(lbStylOgolny, 1);
    wStylOgolny->addWidget(bPokazStylOgolny);
    fStyle->addRow(QStringLiteral("Styl dla dokumentów:"), wStylOgolny);
    lbMarginesy = klikany(style, QStringLiteral("lbMarginesy"));
    fStyle->addRow(QStringLiteral("Ustaw marginesy:"), lbMarginesy);
    dodajCzcionki(fStyle, style, 3, 6);
    bKolor_Inne = klikany(style, QStringLiteral("bKolor_Inne"), QStringLiteral("Ustaw kolor"));
    lbKolor_Inne = new QLabel(style);
    fStyle->addRow(bKolor_Inne, lbKolor_Inne);
    drukowanie->addTab(style, QStringLiteral("Style wydruków"));

    auto* klasyczne = new QWidget(drukowanie);
    auto* fKlasyczne = new QFormLayout(klasyczne);
    dodajCzcionki(fKlasyczne, klasyczne, 6, 11);
    lbTabeleMarginesy = klikany(klasyczne, QStringLiteral("lbTabeleMarginesy"));
    fKlasyczne->addRow(QStringLiteral("Ustaw marginesy tabel:"), lbTabeleMarginesy);
    bUstawieniaQR = klikany(klasyczne, QStringLiteral("bUstawieniaQR"), QStringLiteral("Ustawienia drukowania kodów QR"));
    fKlasyczne->addRow(bUstawieniaQR);
    drukowanie->addTab(klasyczne, QStringLiteral("Wydruki klasyczne"));

    podlacz(lbStylFaktur, &TeUstawienia::lbStylFakturClick);
    podlacz(bPokazStylFaktur, &TeUstawienia::bPokazStylFakturClick);
    podlacz(lbStylOgolny, &TeUstawienia::lbStylOgolnyClick);
    podlacz(bPokazStylOgolny, &TeUstawienia::bPokazStylOgolnyClick);
    podlacz(lbFakturyMarginesy, &TeUstawienia::lbFakturyMarginesyClick);
    podlacz(lbMarginesy, &TeUstawienia::lbMarginesyClick);
    podlacz(lbTabeleMarginesy, &TeUstawienia::lbTabeleMarginesyClick);
    podlacz(bKolor_Faktury, &TeUstawienia::bKolor_FakturyClick);
    podlacz(bKolor_Inne, &TeUstawienia::bKolor_InneClick);
    podlacz(bUstawieniaQR, &TeUstawienia::bUstawieniaQRClick);
    // Must come after the last dodajCzcionki call, since a font button added later would get no
    // handler. The three ranges leave no gap, so no entry of fonty is null here. The captured i is
    // also the index into CzcionkiOkna that fontClick expects.
    for (int i = 0; i < fonty.size(); ++i)
        connect(fonty[i], &QPushButton::clicked, this, [this, i] { bezpiecznieUstawienia([this, i] { fontClick(i); }); });

    auto* logo = new QWidget(drukowanie);
    auto* fLogo = new QFormLayout(logo);
    cbDrukujLogoFirmy = new QCheckBox(QStringLiteral("drukuj logo firmy z pliku:"), logo);
    eLogo = new TwoxEdit(logo);
    eLogo->setObjectName(QStringLiteral("eLogo"));
    eLogo->SetEditType(editButton);
    eLogo->SetButton(true);
    // the logo file is picked, not typed: its path is long and a typo prints no logo
    eLogo->OnButtonClick = [this](T_woxEdit*) {
        bezpiecznieUstawienia([this] {
            QString plik;
            OpenFileDialog(QStringLiteral("Wybierz plik logo firmy"), eLogo->text(),
                           QStringLiteral("Obrazy|*.png;*.jpg;*.jpeg;*.bmp;*.gif|Wszystkie pliki|*.*"), plik);
            eLogo->setText(plik);
            pokazLogo();
        });
    };
    fLogo->addRow(cbDrukujLogoFirmy, eLogo);
    cbUkladLogo = new QComboBox(logo);
    // Stored by position: 0 left, 1 centre, 2 right. Inserting or reordering entries would change
    // the meaning of values already saved.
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
    imageLogo = new QLabel(logo);
    imageLogo->setObjectName(QStringLiteral("imageLogo"));
    imageLogo->setAlignment(Qt::AlignCenter);
    // The label stretches the picture to its own size, so pokazLogo scales the logo just by fixing
    // the label's size and leaves the loaded pixmap as it is.
    imageLogo->setScaledContents(true);
    fLogo->addRow(imageLogo);
    drukowanie->addTab(logo, QStringLiteral("Logo firmy"));
    // The preview follows the percentage at once, but a path only when editing ends, so a
    // half-typed path is not loaded at each key. Setting the path from code raises no
    // editingFinished, which is why such places call pokazLogo themselves.
    connect(eSkalowanieLogo, &QSpinBox::valueChanged, this, [this] { pokazLogo(); });
    connect(eLogo, &QLineEdit::editingFinished, this, [this] { pokazLogo(); });
    connect(cbDrukujLogoFirmy, &QCheckBox::toggled, eLogo, &QWidget::setVisible);
    // Stretching and scaling exclude each other, so this box is set to the opposite whenever
    // stretching changes. Wartosci reads only the stretching box, and UstawWartosci derives this
    // one from it.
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
    // Holds the footer to 255 characters, pasted text included. Replacing the text raises
    // textChanged again, but the second pass finds exactly 255 characters and stops, so the
    // recursion is one level deep.
    connect(eStopkaFirmy, &QPlainTextEdit::textChanged, this, [this] {
        if (eStopkaFirmy->toPlainText().size() > 255)
            eStopkaFirmy->setPlainText(eStopkaFirmy->toPlainText().left(255));
    });
    // The clicked signal comes from the user, not from setChecked, so UstawWartosci has to call
    // the handler itself after loading the value.
    connect(cbCentrujStopkeFirmy, &QCheckBox::clicked, this, [this] { cbCentrujStopkeFirmyClick(); });

    auto* html = new QWidget(drukowanie);
    html->setLayout(new QVBoxLayout);
    siatka(html, QStringLiteral("wydrukiHTML"));
    drukowanie->addTab(html, QStringLiteral("Wydruki HTML"));

    s = strona(QStringLiteral("tsKoperty"), QStringLiteral("Poczta"));
    auto* fPoczta = new QFormLayout;
    cbStronaAdr = new QComboBox(s);
    // Stored by position, 0 for C5, 1 for B5 and 2 for DL, so the order must stay as it is. The
    // window position list below follows the same rule with 0 to 3.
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
    // Editable because FormShow lists just the printers whose names match known label printer
    // families. A stored or typed name outside that list can then still be shown and saved.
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
    // Each item keeps its day number under Qt::UserRole, and that number is what Wartosci
    // collects; the visible text is for reading only. An item added without it would be saved as
    // day 0.
    lbWolneDni = new QListWidget(s);
    fInne->addRow(QStringLiteral("Dni, w których mam wolne:"), lbWolneDni);
    auto* dniPrzyciski = new QHBoxLayout;
    auto* bDodajDzien = new QPushButton(QStringLiteral("Dodaj datę"), s);
    auto* bUsunDzien = new QPushButton(QStringLiteral("Usuń tę datę"), s);
    bDodajZakresDat = new QPushButton(QStringLiteral("Dodaj zakres dat"), s);
    dniPrzyciski->addWidget(bDodajDzien);
    dniPrzyciski->addWidget(bDodajZakresDat);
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
    podlacz(bDodajZakresDat, &TeUstawienia::bDodajZakresDatClick);

    s = strona(QStringLiteral("tsMowa"), QStringLiteral("Mowa"));
    siatka(s, QStringLiteral("mowa"));
    bPrzeczytaj = klikany(s, QStringLiteral("bPrzeczytaj"), QStringLiteral("Test mowy"));
    s->layout()->addWidget(bPrzeczytaj);
    podlacz(bPrzeczytaj, &TeUstawienia::bPrzeczytajClick);

    // Loading is tied to showing the window, by which time the caller has set the page to open.
    OnShow = [this](TwoxForm*) { FormShow(); };
}

// The table of configurable print fonts: object name, caption, limits and style for the font
// dialog, and the TUstawienia methods that read and write the font. The position of an entry is
// its identity: fonty, fontClick and the ranges passed to dodajCzcionki all use it. Inserting an
// entry in the middle moves later fonts to other pages unless those ranges change too.
const QList<TCzcionkaOkna>& CzcionkiOkna()
{
    static const QList<TCzcionkaOkna> lista{
        {QStringLiteral("fontFaNaglowek"), QStringLiteral("Nagłówek:"), 10, 24, 1, &TUstawienia::GetCzcionkaNaglowkaFaktury,
         &TUstawienia::SetCzcionkaNaglowkaFaktury},
        {QStringLiteral("fontFaTekst"), QStringLiteral("Tekst:"), 8, 12, 0, &TUstawienia::GetCzcionkaTekstuFaktury,
         &TUstawienia::SetCzcionkaTekstuFaktury},
        {QStringLiteral("fontFaOpis"), QStringLiteral("Opisy:"), 8, 12, 2, &TUstawienia::GetCzcionkaOpisuFaktury,
         &TUstawienia::SetCzcionkaOpisuFaktury},
        {QStringLiteral("fontNaglowek"), QStringLiteral("Nagłówek:"), 10, 24, 1, &TUstawienia::GetCzcionkaNaglowka,
         &TUstawienia::SetCzcionkaNaglowka},
        {QStringLiteral("fontTekst"), QStringLiteral("Tekst:"), 8, 12, 0, &TUstawienia::GetCzcionkaTekstu, &TUstawienia::SetCzcionkaTekstu},
        {QStringLiteral("fontOpis"), QStringLiteral("Opisy:"), 8, 12, 2, &TUstawienia::GetCzcionkaOpisu, &TUstawienia::SetCzcionkaOpisu},
        {QStringLiteral("fontEtykieta"), QStringLiteral("Etykieta:"), 8, 12, 0, &TUstawienia::GetCzcionkaEtykiet,
         &TUstawienia::SetCzcionkaEtykiet},
        {QStringLiteral("fontOkienko"), QStringLiteral("Okienko adresowe:"), 8, 12, 0, &TUstawienia::GetCzcionkaOkienkaAdresowego,
         &TUstawienia::SetCzcionkaOkienkaAdresowego},
        {QStringLiteral("fontPrzelew"), QStringLiteral("Formularz przelewu:"), 8, 12, 0, &TUstawienia::GetCzcionkaPrzelewow,
         &TUstawienia::SetCzcionkaPrzelewow},
        {QStringLiteral("fontTabelaNaglowek"), QStringLiteral("Nagłówek tabeli:"), 8, 12, 2, &TUstawienia::GetCzcionkaNaglowkaTabeli,
         &TUstawienia::SetCzcionkaNaglowkaTabeli},
        {QStringLiteral("fontTabelaTekst"), QStringLiteral("Treść tabeli:"), 8, 12, 0, &TUstawienia::GetCzcionkaTekstuTabeli,
         &TUstawienia::SetCzcionkaTekstuTabeli},
    };
    return lista;
}

// Makes a flat, left-aligned button that looks like a line of text. The buttons for styles,
// margins and fonts start without text and get it from OdswiezOpisy, which shows the current
// setting as the caption.
QPushButton* TeUstawienia::klikany(QWidget* rodzic, const QString& nazwa, const QString& tekst)
{
    auto* b = new QPushButton(tekst, rodzic);
    b->setObjectName(nazwa);
    b->setFlat(true);
    b->setStyleSheet(QStringLiteral("text-align: left;"));
    return b;
}

// Connects a button to a method without parameters through bezpiecznieUstawienia, so the method
// may leave by EAbort at any depth.
void TeUstawienia::podlacz(QPushButton* b, void (TeUstawienia::*handler)())
{
    connect(b, &QPushButton::clicked, this, [this, handler] { bezpiecznieUstawienia([this, handler] { (this->*handler)(); }); });
}

// Adds one form row for each font from od up to, but not including, doNr: 3 and 6 give entries 3,
// 4 and 5.
void TeUstawienia::dodajCzcionki(QFormLayout* f, QWidget* rodzic, int od, int doNr)
{
    for (int i = od; i < doNr; ++i) {
        QPushButton* b = klikany(rodzic, CzcionkiOkna()[i].Nazwa);
        f->addRow(CzcionkiOkna()[i].Podpis, b);
        // Pads with null so that a button's index in fonty equals its index in CzcionkiOkna even
        // when ranges are added out of order. OdswiezOpisy and the connecting loop do not test for
        // null, so the ranges must leave no gap once the window is built.
        while (fonty.size() <= i)
            fonty << nullptr;
        fonty[i] = b;
    }
}

// Creates a page with a vertical layout; the constructor casts the layout back to QVBoxLayout, so
// its type must not change. The object name is also an address: FormShow searches it for the page
// to open, and names such as tsMagazyn2 are written out in the functions at the end.
QWidget* TeUstawienia::strona(const QString& nazwa, const QString& tytul)
{
    auto* w = new QWidget(pages);
    w->setObjectName(nazwa);
    w->setLayout(new QVBoxLayout);
    pages->addTab(w, tytul);
    return w;
}

// Gives null when the global settings object is absent or of another type. FormShow tests for that
// and hides the pages and the bottom panel; the other methods use the result directly and rely on
// that.
TUstawienia* TeUstawienia::ustawienia() const { return dynamic_cast<TUstawienia*>(Ustawienia()); }

// Loads the whole window each time it is shown. Without an open database it hides the pages and
// the save button, tells the user and stops, so nothing can be edited or stored. The order of the
// later steps matters: the printer list must be filled before the values are loaded, and the page
// is chosen last.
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
    // measured once the bottom panel has its width: before, the caption had no room to measure in
    bSprawdzCzas->AdjustBounds();
    if (TylkoStrona.isEmpty()) {
        pages->setCurrentIndex(0);
        pcDrukowanie->setCurrentIndex(0);
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Filled before WczytajUstawienia because UstawWartosci looks the stored printer up in this
    // list; clearing it afterwards would lose the loaded name. Clearing first also prevents
    // duplicates when the window is shown again.
    dymoDrukarka->clear();
    const QStringList drukarki = DrukarkiSystemu ? DrukarkiSystemu() : QStringList();
    // Keeps just the printers whose name contains one of three label printer families, ignoring
    // case. The item's data is the position in the full system list plus 100, so the printer at
    // index 2 carries 102 even when it is the first one kept.
    for (int i = 0; i < drukarki.size(); ++i)
        if (drukarki[i].contains(QStringLiteral("Dymo LabelWriter"), Qt::CaseInsensitive)
            || drukarki[i].contains(QStringLiteral("Brother QL"), Qt::CaseInsensitive)
            || drukarki[i].contains(QStringLiteral("Zebra"), Qt::CaseInsensitive))
            dymoDrukarka->addItem(drukarki[i], i + 100);
    QGuiApplication::restoreOverrideCursor();
    WczytajUstawienia();
    OdswiezOpisy();
    ZbudujSiatki();
    // The first tab holds the warehouses. It may already be current, in which case no
    // currentChanged signal comes and the table has to be filled here.
    if (pcMagazyn->currentIndex() == 0)
        tsMagazyny1Show();
    // TylkoStrona takes precedence over Strona. The text is compared, ignoring case, with both the
    // object name and the tab caption, so "tsMagazyn2" and "magazyn" open the same page. The first
    // match wins; without a match the current page stays.
    const QString szukana = !TylkoStrona.isEmpty() ? TylkoStrona : Strona.trimmed();
    if (!szukana.isEmpty())
        for (int i = 0; i < pages->count(); ++i)
            if (pages->widget(i)->objectName().compare(szukana, Qt::CaseInsensitive) == 0
                || pages->tabText(i).trimmed().compare(szukana, Qt::CaseInsensitive) == 0) {
                pages->setCurrentIndex(i);
                break;
            }
    // In single-page mode the other tabs are hidden rather than removed. Their controls stay
    // loaded, so saving still writes the complete set of values instead of blanks for the unseen
    // pages.
    if (!TylkoStrona.isEmpty())
        for (int i = 0; i < pages->count(); ++i)
            pages->setTabVisible(i, i == pages->currentIndex());
    // Needed even though the scale control refreshes the preview: UstawWartosci sets the scale
    // before the path, and setting the path raises no signal the preview listens to.
    pokazLogo();
}

// Loads the logo from the path on screen, so the preview shows the choice before it is saved. An
// empty path, a missing file or an unreadable format all give a null pixmap and the text saying
// there is no logo.
void TeUstawienia::pokazLogo()
{
    const QPixmap obraz(eLogo->text());
    if (obraz.isNull()) {
        imageLogo->setPixmap(QPixmap());
        imageLogo->setText(QStringLiteral("(brak logo)"));
        return;
    }
    const int proc = qMax(1, eSkalowanieLogo->value());
    imageLogo->setPixmap(obraz);
    // Multiplying before dividing keeps the percentage in whole numbers: a 400 x 90 logo at 50 %
    // gives 200 x 45. Dividing first would turn anything below 100 % into 0.
    imageLogo->setFixedSize(obraz.width() * proc / 100, obraz.height() * proc / 100);
}

// Rewrites the captions that describe fonts, colours, margins and styles. It reads the settings
// object and not the controls, so it must be called after a setter has stored the new value, as
// the click handlers here do.
void TeUstawienia::OdswiezOpisy()
{
    TUstawienia* u = ustawienia();
    for (int i = 0; i < fonty.size() && i < CzcionkiOkna().size(); ++i) {
        const TCzcionkaDruku* f = (u->*CzcionkiOkna()[i].Czytaj)();
        fonty[i]->setText(TeCzcionka::OpisCzcionki(f->Font, f->Kolor));
    }
    // Describes a colour by its RAL entry, as hex, number and name, when ZnajdzRAL finds one. A
    // negative number means no match, and the plain HTML colour is shown instead.
    const auto opisRAL = [](TColor kolor) {
        const TRAL r = ZnajdzRAL(kolor, false);
        return r.Numer < 0 ? ColorToHtml(kolor) : JoinValues(QStringLiteral(" "), {r.Hex, r.NumerTekst, r.Nazwa});
    };
    // The colour shown for each group is that of its heading font, the same font the colour
    // buttons change.
    lbKolor_Faktury->setText(opisRAL(u->GetCzcionkaNaglowkaFaktury()->Kolor));
    lbKolor_Inne->setText(opisRAL(u->GetCzcionkaNaglowka()->Kolor));
    lbFakturyMarginesy->setText(OpisMarginesow(*u, MarginesyFaktur));
    lbMarginesy->setText(OpisMarginesow(*u, MarginesyDokumentow));
    lbTabeleMarginesy->setText(OpisMarginesow(*u, MarginesyTabel));
    // Setting 35 holds the name of the invoice style and 36 that of the general one. An empty name
    // means no style is linked, so the button showing its details is hidden.
    const QString stylFaktur = u->GetStr(35);
    lbStylFaktur->setText(stylFaktur.isEmpty() ? QStringLiteral("Wybierz styl dla faktur") : stylFaktur);
    bPokazStylFaktur->setVisible(!stylFaktur.isEmpty());
    const QString stylOgolny = u->GetStr(36);
    lbStylOgolny->setText(stylOgolny.isEmpty() ? QStringLiteral("Wybierz styl dla dokumentów") : stylOgolny);
    bPokazStylOgolny->setVisible(!stylOgolny.isEmpty());
}

void TeUstawienia::ZbudujSiatki()
{
    for (const QString& nazwa : SiatkiUstawien())
        ZbudujSiatke(nazwa);
}

// Rebuilds one grid from its table of rows, so a single grid can be refreshed after an action, as
// the fiscal printer test does. A name without a registered grid is ignored. Titles are made for
// the present moment, because TytulWierszaUstawien takes the date.
void TeUstawienia::ZbudujSiatke(const QString& nazwa)
{
    TUstawienia* u = ustawienia();
    const TDateTime dzis = Now();
    {
        TwoxPropGrid* g = siatki_.value(nazwa);
        if (!g)
            return;
        g->ClearItems();
        for (const TWierszUstawien& w : WierszeSiatki(nazwa)) {
            const QString tytul = TytulWierszaUstawien(w, dzis);
            if (w.Rodzaj == TRodzajWierszaUstawien::Naglowek) {
                g->AddNaglowek(tytul);
            } else if (!u->ClassType().FindProperty(w.Wlasciwosc)) {
                continue;   // a fact this system does not keep
            } else if (w.Rodzaj == TRodzajWierszaUstawien::Slownik) {
                // A dictionary row also needs its list of choices, found by name, so it goes
                // through a call of its own instead of rodzajSiatki.
                g->AddSlownik(tytul, u, w.Wlasciwosc, SlownikWgNazwy(w.Slownik), w.TylkoOdczyt);
            } else {
                g->AddProp(tytul, u, w.Wlasciwosc, rodzajSiatki(w.Rodzaj), w.TylkoOdczyt);
            }
        }
        g->Rebuild();
    }
}

// Collects the plain controls as they are on screen, saved or not. Grid rows, fonts, colours,
// margins and style names are missing on purpose: they reach the settings object by other ways. A
// new control must be added both here and in UstawWartosci, or its value will not survive the
// round trip.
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
    // Takes the day numbers in list order, including days added but not yet saved. The methods
    // that add days start from this list for that reason.
    for (int i = 0; i < lbWolneDni->count(); ++i)
        o.WolneDni << lbWolneDni->item(i)->data(Qt::UserRole).toInt();
    o.ZasysajJako = eZasysajFakturyDoKsiazkiJako->text();
    o.ZasysajWszystkie = cbZasysajFakturyDoKsiazkiJakoCos->isChecked();
    return o;
}

// Puts a set of values on screen, the inverse of Wartosci. It is used for loading and also by
// UstawStylFaktur, which changes a collected set and puts it back. Controls that depend on others
// are set explicitly, because Qt sends toggled only when a state really changes.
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
    // When the box is already unchecked and the value is false, no toggled signal comes, and the
    // path field would stay visible without this line.
    eLogo->setVisible(o.DrukujLogoFirmy);
    cbLogoNaStronachAdresowych->setChecked(o.LogoNaStronachAdresowych);
    cbLogoNaZleceniach->setChecked(o.LogoNaZleceniach);
    cbDrukujStopke->setChecked(o.DrukujStopke);
    cbCentrujStopkeFirmy->setChecked(o.CentrujStopkeFirmy);
    eStopkaFirmy->setPlainText(o.StopkaFirmy);
    cbCentrujStopkeFirmyClick();
    // Looks for the stored printer by its full name. One that is not in the filtered list, perhaps
    // disconnected now, is written into the edit field, so saving does not silently replace it
    // with another.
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

// Stores the plain values and closes the window. An exception from storing restores the cursor and
// goes on to the caller before accept is reached, so the window stays open with the user's
// entries. PoZapisaniuUstawien runs after accept but before exec returns, while this window still
// exists.
void TeUstawienia::bOKClick()
{
    TUstawienia* u = ustawienia();
    // Checked first, so a refused store changes nothing of what this button writes.
    SprawdzFiskalizacjePrzedZapisem(*u);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        ZapiszUstawienia();
        UstawieniaCache();
    } catch (...) {
        QGuiApplication::restoreOverrideCursor();
        throw;
    }
    QGuiApplication::restoreOverrideCursor();
    u->WyczyscCache();
    UstawieniaCache();
    accept();
    if (PoZapisaniuUstawien)
        PoZapisaniuUstawien();
}

void TeUstawienia::bSprawdzCzasClick()
{
    // one of the official servers; no answer is said too, never a silent click
    TClockCheck wynik;
    TqWox_dm::SprawdzCzasNTP(true, wynik);
}

// Adds every day of a chosen range to the list on screen; the settings are not written until the
// window is saved. It starts from the displayed days, so days added earlier in this visit are
// taken into account.
void TeUstawienia::bDodajZakresDatClick()
{
    TOkresWybrany okres;
    // no dates given: the dialog opens on the current month
    TeWOXGetOkres::Wybierz(false, okres, 0, 0);
    if (!okres.Ok)
        return;
    QList<int> dni = Wartosci().WolneDni;
    // New days are recognised by position, which relies on DodajZakresWolnychDni appending at the
    // end. With 3 days before and 4 added, entries 3 to 6 become new bold rows.
    const int przed = int(dni.size());
    std::exception_ptr blad;
    try {
        DodajZakresWolnychDni(dni, okres.DataOd, okres.DataDo, Now());
    } catch (...) {
        blad = std::current_exception();   // the days before the refused one stay added
    }
    for (int i = przed; i < dni.size(); ++i) {
        auto* it = new QListWidgetItem(TekstWolnegoDnia(dni[i]), lbWolneDni);
        QFont f = it->font();
        f.setBold(true);
        it->setFont(f);
        it->setData(Qt::UserRole, dni[i]);
    }
    // Thrown again only after the accepted days are in the list, so the caller still learns of the
    // refusal and the screen matches what was added.
    if (blad)
        std::rethrow_exception(blad);
}

// Lets the user pick a style and returns a pointer into style_, or null when nothing was chosen.
// The styles are kept in a member so that the pointer outlives this call; the next call replaces
// the list and makes an earlier pointer invalid. One line is added per style in the same order, so
// the picked index applies to style_ directly.
const TStylWydruku* TeUstawienia::wybierzStyl(bool Faktur)
{
    style_ = UstawieniaOknaHooks.Style ? UstawieniaOknaHooks.Style() : QList<TStylWydruku>();
    TWoxStrings linie;
    int biezacy = -1;
    const QString nazwa = ustawienia()->GetStr(Faktur ? 35 : 36);
    for (int i = 0; i < style_.size(); ++i) {
        // the preview the style window saved (a style never shown there has none yet)
        linie.Add(Faktur ? LiniaStyluFaktur(style_[i])
                         : LiniaStyluOgolnego(style_[i], style_[i].PlikMiniatury.isEmpty()
                                                                ? QString()
                                                                : HtmlPictureFromFile(style_[i].PlikMiniatury)));
        if (style_[i].Nazwa.compare(nazwa, Qt::CaseInsensitive) == 0)
            biezacy = i;
    }
    TPickResult r;
    WybierzZListy(&linie, Faktur ? QStringLiteral("Wybierz styl dla faktur") : QStringLiteral("Wybierz styl dla innych wydruków"),
                  QString(), biezacy, QString(), 0, r);
    return r.Chosen && r.Index >= 0 && r.Index < style_.size() ? &style_[r.Index] : nullptr;
}

// Links the invoices to a style, or offers to remove the link when Styl is null, which is also
// what a cancelled pick gives. Removal clears just the stored name and leaves the other settings
// alone.
void TeUstawienia::UstawStylFaktur(const TStylWydruku* Styl)
{
    TUstawienia* u = ustawienia();
    if (!Styl) {
        if (!MsgAskJoin({QStringLiteral("Czy chcesz usunąć powiązanie ze stylem faktur?"), QStringLiteral("\r\n"),
                         QStringLiteral("Ustawienia nie zostaną zmienione.")}))
            return;
        u->SetStr(35, QString());
    } else {
        // The style is applied to the values now on screen, so unsaved edits elsewhere in the
        // window survive. The changed set goes back to the controls and is stored with the save
        // button. The :: prefix selects the free function, which the method of the same name
        // hides.
        TUstawieniaOkna o = Wartosci();
        ::UstawStylFaktur(*u, *Styl, o);
        UstawWartosci(o);
    }
    OdswiezOpisy();
    // The style may have brought another logo path, and setting the path from code does not
    // refresh the preview.
    pokazLogo();
}

// Works like UstawStylFaktur, but the free function gets just the settings object, so no control
// values pass through here and refreshing the captions is enough.
void TeUstawienia::UstawStylOgolny(const TStylWydruku* Styl)
{
    TUstawienia* u = ustawienia();
    if (!Styl) {
        if (!MsgAskJoin({QStringLiteral("Czy chcesz usunąć powiązanie ze stylem druków?"), QStringLiteral("\r\n"),
                         QStringLiteral("Ustawienia nie zostaną zmienione.")}))
            return;
        u->SetStr(36, QString());
    } else {
        ::UstawStylOgolny(*u, *Styl);
    }
    OdswiezOpisy();
}

void TeUstawienia::lbStylFakturClick() { UstawStylFaktur(wybierzStyl(true)); }
void TeUstawienia::lbStylOgolnyClick() { UstawStylOgolny(wybierzStyl(false)); }

void TeUstawienia::bPokazStylFakturClick()
{
    // Without the hook the click does nothing; the same holds for the general style below.
    if (UstawieniaOknaHooks.PokazStyl)
        UstawieniaOknaHooks.PokazStyl(ustawienia()->GetStr(35));
}

void TeUstawienia::bPokazStylOgolnyClick()
{
    if (UstawieniaOknaHooks.PokazStyl)
        UstawieniaOknaHooks.PokazStyl(ustawienia()->GetStr(36));
}

// Edits one set of four margins. M holds the numbers of the settings, not the margins themselves,
// so one method serves invoices, documents and tables. The captions are refreshed in both
// branches, also after a cancel, which is harmless because they are read from the settings.
void TeUstawienia::edytujMarginesy(const TOpcjeMarginesow& M)
{
    TUstawienia* u = ustawienia();
    if (UstawieniaOknaHooks.EdytujMarginesy) {
        // The hook takes the bottom margin before the right one, while the plain dialog below
        // lists right before bottom. Mixing the two orders would swap these margins.
        UstawieniaOknaHooks.EdytujMarginesy(M.Lewy, M.Gorny, M.Dolny, M.Prawy);
    } else {
        // Without the printing area's window: the four numbers in a plain dialog.
        QDialog d(this);
        d.setWindowTitle(QStringLiteral("Ustaw marginesy"));
        auto* f = new QFormLayout(&d);
        // The setting numbers and the captions are paired by index, so both arrays must keep the
        // same order.
        const int opcje[4] = {M.Lewy, M.Gorny, M.Prawy, M.Dolny};
        const QString podpisy[4] = {QStringLiteral("Lewy:"), QStringLiteral("Górny:"), QStringLiteral("Prawy:"), QStringLiteral("Dolny:")};
        QSpinBox* pola[4];
        for (int i = 0; i < 4; ++i) {
            pola[i] = new QSpinBox(&d);
            pola[i]->setRange(0, 999);
            pola[i]->setValue(u->GetInt(opcje[i]));
            f->addRow(podpisy[i], pola[i]);
        }
        auto* ok = new QPushButton(QStringLiteral("Gotowe"), &d);
        ok->setDefault(true);
        f->addRow(ok);
        connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
        // The margins go to the settings at once and do not wait for the main save button. Closing
        // the dialog any other way than with its button writes nothing.
        if (d.exec() == QDialog::Accepted)
            for (int i = 0; i < 4; ++i)
                u->SetInt(opcje[i], pola[i]->value());
    }
    OdswiezOpisy();
}

void TeUstawienia::lbFakturyMarginesyClick() { edytujMarginesy(MarginesyFaktur); }
void TeUstawienia::lbMarginesyClick() { edytujMarginesy(MarginesyDokumentow); }
void TeUstawienia::lbTabeleMarginesyClick() { edytujMarginesy(MarginesyTabel); }

// Nr is the position in CzcionkiOkna that the constructor captured for the button; a number
// outside the table is ignored.
void TeUstawienia::fontClick(int Nr)
{
    if (Nr < 0 || Nr >= CzcionkiOkna().size())
        return;
    const TCzcionkaOkna& c = CzcionkiOkna()[Nr];
    TUstawienia* u = ustawienia();
    TCzcionkaDruku nowa = *(u->*c.Czytaj)();
    TCzcionka wynik;
    TeCzcionka::WybierzCzcionke(nowa.Font, c.Min, wynik, c.Style, c.Max);
    if (!wynik.Ok)
        return;
    (u->*c.Zapisz)(&nowa);
    OdswiezOpisy();
}

namespace {

// Changes the colour of one font, reached through a pair of reader and writer methods. It works on
// a copy and alters just the colour, so the typeface and size are written back as they were. The
// palette opens on the RAL entry of the current colour, and an empty Hex means nothing was picked,
// so nothing is stored.
void wybierzKolorCzcionki(TUstawienia* u, TCzcionkaDruku* (TUstawienia::*czytaj)(), void (TUstawienia::*zapisz)(const TCzcionkaDruku*))
{
    TCzcionkaDruku nowa = *(u->*czytaj)();
    const TRAL r = WybierzRAL(false, ZnajdzRAL(nowa.Kolor, false).Numer);
    if (r.Hex.isEmpty())
        return;
    nowa.Kolor = r.Kolor;
    (u->*zapisz)(&nowa);
}

} // namespace

void TeUstawienia::bKolor_FakturyClick()
{
    // The heading font carries the colour for the whole group here, so the text and description
    // fonts keep theirs. The caption is read from the same font.
    wybierzKolorCzcionki(ustawienia(), &TUstawienia::GetCzcionkaNaglowkaFaktury, &TUstawienia::SetCzcionkaNaglowkaFaktury);
    OdswiezOpisy();
}

void TeUstawienia::bKolor_InneClick()
{
    wybierzKolorCzcionki(ustawienia(), &TUstawienia::GetCzcionkaNaglowka, &TUstawienia::SetCzcionkaNaglowka);
    OdswiezOpisy();
}

void TeUstawienia::bUstawieniaQRClick()
{
    // The call below needs the hook, so MsgErrorAbort has to leave this method, and the wrapper
    // set up by podlacz then ends the click.
    if (!UstawieniaOknaHooks.PokazQR)
        MsgErrorAbort(QStringLiteral("Okno kodów QR nie jest dostępne w tej instalacji programu."));
    UstawieniaOknaHooks.PokazQR(PrzykladowyTekstQR());
}

void TeUstawienia::bPrzeczytajClick()
{
    TUstawienia* u = ustawienia();
    CzytajNaGlos({TekstTestuMowy(*u, DostepnyGlosPolski())}, u->GetBool(126), u->GetBool(127));
}

void TeUstawienia::bSzukajPortuClick()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const TPortyCOM porty = SzukajPortowCOM();
    // The cursor is restored before the message opens, otherwise the user would face an hourglass
    // over a window waiting for an answer.
    QGuiApplication::restoreOverrideCursor();
    MsgInfo(TekstPortowCOM(porty, platform::SystemFacts::isAdministrator()));
}

void TeUstawienia::bTestujDrukarkeFiskalnaClick()
{
    // Rebuilds the fiscal grid in a destructor, so it happens when the test returns and also when
    // it leaves by an exception. The grid then shows whatever the test left in the settings.
    struct Przebuduj {
        TeUstawienia* okno;
        ~Przebuduj() { okno->ZbudujSiatke(QStringLiteral("fiskalizacjaFaktury")); }
    } poTescie{this};
    TestujDrukarkeFiskalna(*ustawienia());
}

// Reads every warehouse again and refills the table. Exactly one entry is added per warehouse,
// failed ones included, so an index in wierszeMagazynow_ is also the warehouse number used when
// saving.
void TeUstawienia::tsMagazyny1Show()
{
    TUstawienia* u = ustawienia();
    wierszeMagazynow_.clear();
    for (int i = 0; i < LiczbaMagazynowOkna; ++i) {
        TBazaX1* baza = nullptr;
        TWierszMagazynu w;
        // Caught for each warehouse separately, so one that cannot be read shows the error text in
        // its name column while the rest are still listed.
        try {
            baza = BazaMagazynuOkna ? BazaMagazynuOkna(i) : u->BazaMagazynu(i);
            w = WierszMagazynu(*u, i, baza);
        } catch (const std::exception& e) {
            w.NazwaSystemowa = QString::fromUtf8(e.what());
        }
        wierszeMagazynow_ << w;
    }
    sgNazwyMagazynu->FillStatic(
        LiczbaMagazynowOkna, nullptr,
        [this](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
            // The callback gets an object, not a number, so the row is found by its place in the
            // grid's list. Column 0 is the ordinal number, hence the texts start at column 1.
            const int nr = sgNazwyMagazynu->List().IndexOf(obj);
            if (nr < 0 || nr >= wierszeMagazynow_.size())
                return;
            const TWierszMagazynu& w = wierszeMagazynow_[nr];
            const QStringList t{w.NazwaSystemowa, w.TwojaNazwa, w.Pozycji, w.Rozmiar, w.Status};
            for (int c = 0; c < t.size(); ++c)
                g->PutText(row, c + 1, t[c]);
            // the count and the size sort as values, shown as their texts ("?" before the store is read)
            if (w.IlePozycji >= 0) {
                g->PutInteger(row, 3, w.IlePozycji);
                row->SetText(3, w.Pozycji);
            }
            if (w.Bajtow >= 0) {
                g->PutInteger(row, 4, w.Bajtow);
                row->SetText(4, w.Rozmiar);
            }
        },
        0, false);
    // Refilling may change the current row, so the state of the edit button is worked out again.
    sgNazwyMagazynuClick();
}

// Returns the warehouse number of the current row, or -1 when there is none. This holds as long as
// the grid's list keeps the order in which tsMagazyny1Show filled it.
int TeUstawienia::WybranyMagazyn() const
{
    TWoxBaseObject* obj = sgNazwyMagazynu->CurrentObject();
    return obj ? sgNazwyMagazynu->List().IndexOf(obj) : -1;
}

void TeUstawienia::sgNazwyMagazynuClick()
{
    const int nr = WybranyMagazyn();
    bMagazyn_Nazwa->setEnabled(nr >= 0 && nr < wierszeMagazynow_.size() && wierszeMagazynow_[nr].MaBaze);
}

// Renames a warehouse or hides it, then reads the table again. The change is stored as soon as the
// input box is confirmed, without waiting for the save button.
void TeUstawienia::bMagazyn_NazwaClick()
{
    const int nr = WybranyMagazyn();
    // Repeats the test that enables the button, because a double click on the grid comes here
    // directly and is not stopped by a disabled button.
    if (nr < 0 || nr >= wierszeMagazynow_.size() || !wierszeMagazynow_[nr].MaBaze)
        return;
    TUstawienia* u = ustawienia();
    // A reference into wierszeMagazynow_, which tsMagazyny1Show clears at the end of this method;
    // nothing may use it after that call.
    const TWierszMagazynu& w = wierszeMagazynow_[nr];
    TwoxFlexInputBoxArgs a;
    a.Caption = w.NazwaSystemowa;
    a.Label1 = QStringLiteral("Twoja nazwa magazynu (puste = ") + w.NazwaSystemowa + QLatin1Char(')');
    a.Text1 = w.TwojaNazwa;
    // Where switching off is not allowed, the checkbox label stays unset. Otherwise the label
    // tells whether the warehouse holds data, so the user knows what would be hidden.
    if (MagazynMozeBycWylaczony(nr)) {
        a.CheckLabel1 = QStringLiteral("ukryj w programie w programie ")
                        + (w.Pusty ? QStringLiteral("(jest pusty)") : QStringLiteral("(są dane)"));
        a.Check1 = w.Wylaczony;
    }
    TwoxFlexInputBoxResult r;
    woxFlexInputBox(a, r);
    if (!r.ok)
        return;
    // Trimming makes a name of spaces count as empty, and according to the label an empty name
    // stands for the system one.
    ZapiszUstawieniaMagazynu(*u, nr, r.text1.trimmed(), r.check1);
    tsMagazyny1Show();
}

void TeUstawienia::bDodajDzienClick()
{
    TwoxFlexInputBoxArgs a;
    a.Caption = QStringLiteral("Dodaj datę");
    a.DateLabel1 = QStringLiteral("Wolny dzień");
    // The whole part of a TDateTime is the day and the fraction is the time, so 45000.75 becomes
    // 45000.0, the start of the same day.
    a.Date1 = std::floor(Now());
    TwoxFlexInputBoxResult w;
    woxFlexInputBox(a, w);
    if (w.ok)
        DodajWolnyDzien(w.date1);
}

// Adds one day to the list on screen, to be stored with the save button. The free function gets
// the displayed days and must either append the new one or throw, because the last element is then
// taken as the day just added.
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

// Deleting a QListWidgetItem also takes it out of its list. Without a current item the pointer is
// null and delete does nothing. The stored days change only on saving.
void TeUstawienia::woxClickableLabel11Click() { delete lbWolneDni->currentItem(); }

// Alignment is set as the document's default option, so it covers the whole footer and is not part
// of its text. What Wartosci collects is the same either way; the centring is saved as a separate
// value.
void TeUstawienia::cbCentrujStopkeFirmyClick()
{
    QTextOption o = eStopkaFirmy->document()->defaultTextOption();
    o.setAlignment(cbCentrujStopkeFirmy->isChecked() ? Qt::AlignHCenter : Qt::AlignLeft);
    eStopkaFirmy->document()->setDefaultTextOption(o);
}

// Opens the settings on the page given by object name or caption; an empty text opens the first
// one. True means the window was closed by a successful save. False does not mean nothing changed,
// since margins, colours and warehouse settings are written as soon as they are chosen.
bool PokazUstawienia(const QString& Strona)
{
    TeUstawienia okno;
    okno.Strona = Strona;
    return okno.exec() == QDialog::Accepted;
}

bool PokazUstawieniaFaktur()
{
    TeUstawienia okno;
    // TylkoStrona instead of Strona hides the other tabs, so the user sees just the invoice page.
    // The name must match the one given to strona in the constructor.
    okno.TylkoStrona = QStringLiteral("tsFakturowanie2");
    return okno.exec() == QDialog::Accepted;
}

bool PokazUstawieniaMagazynu()
{
    TeUstawienia okno;
    okno.TylkoStrona = QStringLiteral("tsMagazyn2");
    return okno.exec() == QDialog::Accepted;
}
