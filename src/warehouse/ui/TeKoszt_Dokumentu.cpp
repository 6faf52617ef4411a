/*
 * Lets the user turn a received document into a cost: an entry form on the left, the attached PDF
 * on the right. Okno.Pola sits between the form and koszt_: Czytaj() copies the widgets into it,
 * Okno works on it, Pokaz() writes it back, and OcenGrupy() redraws the group headings. The flags
 * wPokaz_ and wypelnione_ keep signals raised by the window's own filling from being read as
 * edits. Once the window is shown, a timer starts the automatic reading of the PDF. Text framed
 * with the mouse can be dragged into the fields, and bGotoweClick() hands the result to the cost
 * and accepts.
 */
#include "warehouse/ui/TeKoszt_Dokumentu.h"

#include "core/WoxFiles.h"
#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxStringList.h"
#include "core/woxStrings.h"
#include "core/woxWspolne.h"
#include "registers/algo.h"
#include "registers/woxUzytkownik.h"
#include "shell/woxSlowniki.h"
#include "ui/WoxPanelDane.h"
#include "ui/web/woxPodgladPdf.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxHandlers.h"
#include "ui/woxPickDlg.h"
#include "warehouse/woxTekstPDF.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDrag>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QPushButton>
#include <QRubberBand>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

// Replacements for the dialogs and for the drag. A member that is empty means the real thing is
// used; timerStartTimer() works on a copy, while PrzeciagnijZaznaczenie() asks this object
// directly.
TDialogiOdczytuPDF TeKoszt_Dokumentu::DialogiTestowe;

namespace {

// Zero stands for "no date" and is shown as an empty field; tkdCzytajDate() turns the empty field
// back into zero, so a missing date survives a round trip through Pokaz() and Czytaj().
QString tkdData(TDateTime d) { return d == 0 ? QString() : DateTextNZ(d); }
TDateTime tkdCzytajDate(const QLineEdit* e) { return e->text().trimmed().isEmpty() ? 0 : DataZTekstu(e->text().trimmed()); }
// A zero amount leaves the field blank, so after Pokaz() a typed 0 and an amount never given look
// the same.
QString tkdKwota(Currency c) { return c.isZero() ? QString() : MoneyText(false, c); }
Currency tkdCzytajKwote(const QLineEdit* e) { return KwotaZTekstu(e->text().trimmed()); }

// The mark put in front of a group's heading; a state that is neither good nor bad adds nothing,
// and the heading then starts with its own text.
QString tkdZnakStanu(TStanGrupy s)
{
    switch (s) {
    case TStanGrupy::Dobry: return QStringLiteral("✔ ");
    case TStanGrupy::Zly: return QStringLiteral("✘ ");
    default: return QString();
    }
}

// Selects by the value stored with the item, not by its row, so the order of a list may change
// freely. A value the list does not hold leaves the previous choice standing, and the next
// Czytaj() will read that choice.
void tkdWybierzWartosc(QComboBox* c, int wartosc)
{
    const int i = c->findData(wartosc);
    if (i >= 0)
        c->setCurrentIndex(i);
}

} // namespace

// Builds all widgets first and fills them last. Handlers are connected along the way, so
// wypelnione_ must stay false until the first Pokaz() is over: Czytaj() and OcenGrupy() return at
// once until then.
TeKoszt_Dokumentu::TeKoszt_Dokumentu(TFaKosztowa& koszt, QWidget* owner) : TwoxForm(owner), koszt_(koszt)
{
    setWindowTitle(QStringLiteral("Koszt z dokumentu"));
    resize(1200, 760);
    auto* glowny = new QHBoxLayout(this);
    auto* podzial = new QSplitter(this);
    glowny->addWidget(podzial);

    auto* przewijanie = new QScrollArea(podzial);
    przewijanie->setWidgetResizable(true);
    auto* lewa = new QWidget(przewijanie);
    przewijanie->setWidget(lewa);
    auto* l = new QVBoxLayout(lewa);
    // Makes an edit field whose end of editing reads the whole form and judges the groups again.
    // Fields that need more connect a further handler to the same signal; Qt calls handlers in the
    // order they were connected, so this one runs first.
    auto pole = [&](QFormLayout* f, const QString& etykieta) {
        auto* e = new TwoxEdit(lewa);
        f->addRow(etykieta, e);
        connect(e, &QLineEdit::editingFinished, this, [this] { RunHandler([this] { Czytaj(); OcenGrupy(); }); });
        return e;
    };
    // The signal toggled also comes from setChecked() in code, not only from a click. Czytaj()
    // therefore has to tell the two apart by its flags.
    auto tick = [&](const QString& napis) {
        auto* c = new QCheckBox(napis, lewa);
        connect(c, &QCheckBox::toggled, this, [this] { RunHandler([this] { Czytaj(); OcenGrupy(); }); });
        return c;
    };
    // Makes a titled box with a wrapping heading label above a form. The label is handed back
    // through opis, for OcenGrupy() to write into; the pair returned is the box and the form that
    // takes its rows.
    auto grupa = [&](const QString& tytul, QLabel*& opis) {
        auto* g = new QGroupBox(tytul, lewa);
        auto* v = new QVBoxLayout(g);
        opis = new QLabel(g);
        opis->setWordWrap(true);
        v->addWidget(opis);
        auto* f = new QFormLayout;
        v->addLayout(f);
        l->addWidget(g);
        return std::make_pair(g, f);
    };

    pDane = new TWoxPanelDane(lewa);
    pDane->setObjectName(QStringLiteral("pDane"));
    pDane->SetMemoLabelCaption(QStringLiteral("Dane dostawcy:"));
    pDane->setMinimumHeight(90);
    l->addWidget(pDane);
    lbStatusy = new TwoxClickableLabel(lewa);
    lbStatusy->setObjectName(QStringLiteral("lbStatusy"));
    lbStatusy->SetCaption(QStringLiteral("kliknij, aby sprawdzić status podatnika"));
    lbStatusy->OnClick = [this](T_woxLabel*) { RunHandler([this] { lbStatusyClick(); }); };
    l->addWidget(lbStatusy);
    auto* bWczesniejszy = new QPushButton(QStringLiteral("Znajdź wcześniejszy koszt od tego dostawcy"), lewa);
    l->addWidget(bWczesniejszy);
    connect(bWczesniejszy, &QPushButton::clicked, this, [this] { RunHandler([this] { bWczesniejszyKosztClick(); }); });

    auto [g1, f1] = grupa(QStringLiteral("Faktura obca:"), lbFaktura);
    gbFaktura = g1;
    eNumerDokumentu = pole(f1, QStringLiteral("Numer obcego dokumentu:"));
    cbKorekta = tick(QStringLiteral("korekta"));
    f1->addRow(cbKorekta);
    eKorektaNumer = pole(f1, QStringLiteral("Numer faktury korygowanej:"));
    eKategoria = pole(f1, QStringLiteral("Kategoria:"));
    // The cast holds because pole() made this field as a TwoxEdit. It would not hold for
    // eNaszNumer or eUwagi, which are plain QLineEdit objects.
    static_cast<TwoxEdit*>(eKategoria)->SetSlownik(SlownikWgNazwy(QStringLiteral("Koszty-Kategorie")));

    auto [g2, f2] = grupa(QStringLiteral("Dokument kosztowy:"), lbDokument);
    gbDokument = g2;
    eDataDokumentu = pole(f2, QStringLiteral("Data wystawienia:"));
    eDataSprzedazy = pole(f2, QStringLiteral("Data sprzedaży:"));
    eOpisZdarzenia = pole(f2, QStringLiteral("Opis zdarzenia gospodarczego:"));
    static_cast<TwoxEdit*>(eOpisZdarzenia)->SetSlownik(SlownikWgNazwy(QStringLiteral("Zakupy-OpisZdarzeniaGosp")));
    eDataWplywu = pole(f2, QStringLiteral("Data wpływu:"));
    eNaszaData = pole(f2, QStringLiteral("Nasza data kosztu:"));
    eTerminPlatnosci = pole(f2, QStringLiteral("Termin płatności:"));
    eDataZaplaty = pole(f2, QStringLiteral("Data zapłaty:"));
    cbZaplacono = tick(QStringLiteral("zapłacono"));
    cbMetodaKasowa = tick(QStringLiteral("metoda kasowa"));
    f2->addRow(cbZaplacono, cbMetodaKasowa);
    eFormaPlatnosci = pole(f2, QStringLiteral("Forma płatności:"));
    static_cast<TwoxEdit*>(eFormaPlatnosci)->SetSlownik(SlownikWgNazwy(QStringLiteral("Formy platnosci")));
    // The document date can affect other fields, so after the common handler Okno works on the new
    // date, Pokaz() shows what came of it, and only then are the groups judged.
    connect(eDataDokumentu, &QLineEdit::editingFinished, this, [this] {
        RunHandler([this] { Czytaj(); Okno.PoDacieDokumentu(); Pokaz(); OcenGrupy(); });
    });
    connect(eDataWplywu, &QLineEdit::editingFinished, this, [this] {
        RunHandler([this] { Czytaj(); Okno.PoDacieWplywu(); Pokaz(); OcenGrupy(); });
    });
    // Unticking needs nothing beyond the common handler from tick(); only a tick made by the user
    // goes on to PoZaplaceniu().
    connect(cbZaplacono, &QCheckBox::toggled, this, [this](bool zaznaczone) {
        // a tick the window sets while showing the cost is no payment the user states
        if (!zaznaczone || wPokaz_ || !wypelnione_)
            return;
        RunHandler([this] { Czytaj(); Okno.PoZaplaceniu(); Pokaz(); OcenGrupy(); });
    });

    auto [g3, f3] = grupa(QStringLiteral("Wartości z podsumowania dokumentu:"), lbSumy);
    gbSumy = g3;
    eWartoscNetto = pole(f3, QStringLiteral("Wartość netto:"));
    eSumaVAT = pole(f3, QStringLiteral("Suma VAT:"));
    eWartoscBrutto = pole(f3, QStringLiteral("Wartość brutto:"));
    // Leaving any of the three totals runs the same recognition as the button, so the rate lines
    // follow the totals without a click.
    for (QLineEdit* e : {eWartoscNetto, eSumaVAT, eWartoscBrutto})
        connect(e, &QLineEdit::editingFinished, this, [this] { RunHandler([this] { bRozpoznajStawkiClick(); }); });
    auto* bRozpoznaj = new QPushButton(QStringLiteral("Rozpoznaj stawki"), lewa);
    lbRozpoznanie = new QLabel(lewa);
    f3->addRow(bRozpoznaj, lbRozpoznanie);
    connect(bRozpoznaj, &QPushButton::clicked, this, [this] { RunHandler([this] { bRozpoznajStawkiClick(); }); });
    // The index i ties a rate to its place in Netto, VAT and Brutto of Okno.Pola: 0 is 23%, 1 is
    // 8%, 2 is 5%. The list of rates in the loop has three entries, so LiczbaStawekKosztu must not
    // grow beyond it without a new entry there.
    for (int i = 0; i < LiczbaStawekKosztu; ++i) {
        const QString s = QString::number((const int[]){23, 8, 5}[i]);
        eNetto[i] = pole(f3, QStringLiteral("netto %1%:").arg(s));
        eVAT[i] = pole(f3, QStringLiteral("VAT %1%:").arg(s));
        // VAT is shown but not typed: Pokaz() writes it from Pola.VAT and Czytaj() does not read
        // it back.
        eVAT[i]->setReadOnly(true);
        eBrutto[i] = pole(f3, QStringLiteral("brutto %1%:").arg(s));
        for (QLineEdit* e : {eNetto[i], eBrutto[i]})
            connect(e, &QLineEdit::editingFinished, this, [this] {
                RunHandler([this] { Czytaj(); Okno.PrzeliczStawki(); Pokaz(); OcenGrupy(); });
            });
    }
    eWartoscZW = pole(f3, QStringLiteral("zwolnione z VAT:"));
    cbWgCenBrutto = tick(QStringLiteral("ceny brutto"));
    cbVATdlaPozycji = tick(QStringLiteral("VAT dla pozycji"));
    f3->addRow(cbWgCenBrutto, cbVATdlaPozycji);
    // Changing the side the prices are given in recalculates the rate lines, and Pokaz() then
    // swaps which of the net and gross fields can be typed in.
    connect(cbWgCenBrutto, &QCheckBox::toggled, this, [this] {
        RunHandler([this] { Czytaj(); Okno.PrzeliczStawki(); Pokaz(); OcenGrupy(); });
    });

    auto [g4, f4] = grupa(QStringLiteral("Księgowanie:"), lbKsiegowanie);
    gbKsiegowanie = g4;
    eKsiegowanie = new QComboBox(lewa);
    // Each item carries its number as data; Czytaj() and tkdWybierzWartosc() work with that data,
    // not with the row.
    for (int k = 0; k < LiczbaKsiegowanZakupu; ++k)
        eKsiegowanie->addItem(NazwaKsiegowaniaZakupu(k), k);
    f4->addRow(QStringLiteral("Rozksięgowanie:"), eKsiegowanie);
    EGTU = pole(f4, QStringLiteral("GTU:"));
    cbNieDotyczyVAT = tick(QStringLiteral("bez prawa do odliczenia VAT"));
    f4->addRow(cbNieDotyczyVAT);
    eKsiegKsiazka = new QComboBox(lewa);
    eKsiegKsiazka->addItem(QStringLiteral("- nie księguj"), int(rkNieKsieguj));
    // Walks the kinds as consecutive numbers, both ends included. A kind whose value falls outside
    // this range would not be offered, except the "do not book" item added above it.
    for (int k = rkZakupTowarow; k <= rkBR; ++k)
        eKsiegKsiazka->addItem(RodzajKsiazkaText(k), k);
    f4->addRow(QStringLiteral("PIT - wydatki w Książce:"), eKsiegKsiazka);
    eKsiegVAT = new QComboBox(lewa);
    for (TKsiegowanieVAT7 v : RodzajeV7Kosztu())
        eKsiegVAT->addItem(NazwaKsiegowaniaVAT7(v), int(v));
    f4->addRow(QStringLiteral("VAT - podatek naliczony:"), eKsiegVAT);
    // Connected only after the lists are filled: adding the first item to an empty QComboBox
    // selects it and sends currentIndexChanged, which would otherwise reach the handler.
    for (QComboBox* c : {eKsiegowanie, eKsiegKsiazka, eKsiegVAT})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { RunHandler([this] { Czytaj(); OcenGrupy(); }); });
    eDataPIT = pole(f4, QStringLiteral("inna data PIT:"));
    eDataVAT = pole(f4, QStringLiteral("inna data VAT:"));

    auto [g5, f5] = grupa(QStringLiteral("Środek trwały:"), lbSrodekTrwaly);
    gbSrodekTrwaly = g5;
    // Unticking the box makes Qt disable the widgets inside but leaves their ticks as they are, so
    // Czytaj() still reads ZakupST and DotyczySamochodu from them.
    gbSrodekTrwaly->setCheckable(true);
    connect(gbSrodekTrwaly, &QGroupBox::toggled, this, [this] { RunHandler([this] { Czytaj(); OcenGrupy(); }); });
    cbZakupSrodkaTrwalego = tick(QStringLiteral("to jest zakup środka trwałego"));
    cbDotyczySamochodu = tick(QStringLiteral("dotyczy samochodu osobowego"));
    f5->addRow(cbZakupSrodkaTrwalego);
    f5->addRow(cbDotyczySamochodu);
    auto* bSrodek = new QPushButton(QStringLiteral("Wybierz środek trwały"), lewa);
    f5->addRow(bSrodek);
    connect(bSrodek, &QPushButton::clicked, this, [this] { RunHandler([this] { bSrodekTrwalyClick(); }); });

    auto* reszta = new QFormLayout;
    l->addLayout(reszta);
    // Made without pole(), so ending an edit here starts nothing; the text enters Okno.Pola only
    // when something else calls Czytaj(). The same goes for eUwagi below.
    eNaszNumer = new QLineEdit(lewa);
    reszta->addRow(QStringLiteral("Nasz numer:"), eNaszNumer);
    auto* znaczniki = new QHBoxLayout;
    cbUslugi = tick(QStringLiteral("tylko usługi"));
    cbPowtarzalny = tick(QStringLiteral("powtarzalny"));
    cbBFK = tick(QStringLiteral("BFK"));
    cbOFF = tick(QStringLiteral("OFF"));
    cbDI = tick(QStringLiteral("DI"));
    for (QCheckBox* c : {cbUslugi, cbPowtarzalny, cbBFK, cbOFF, cbDI})
        znaczniki->addWidget(c);
    reszta->addRow(znaczniki);
    cbFakturaKSEF = tick(QStringLiteral("faktura ma numer KSEF"));
    reszta->addRow(cbFakturaKSEF);
    eUwagi = new QLineEdit(lewa);
    reszta->addRow(QStringLiteral("Uwagi:"), eUwagi);
    auto* bGotowe = new QPushButton(QStringLiteral("Gotowe"), lewa);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    l->addWidget(bGotowe);
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });

    // The PDF side.
    auto* prawa = new QWidget(podzial);
    auto* p = new QVBoxLayout(prawa);
    auto* nawigacja = new QHBoxLayout;
    bPagePrev = new QPushButton(QStringLiteral("Poprzednia strona"), prawa);
    bPagePrev->setObjectName(QStringLiteral("bPagePrev"));
    bPageNext = new QPushButton(QStringLiteral("Następna strona"), prawa);
    bPageNext->setObjectName(QStringLiteral("bPageNext"));
    lbOpisPDF = new QLabel(prawa);
    nawigacja->addWidget(bPagePrev);
    nawigacja->addWidget(lbOpisPDF, 1);
    nawigacja->addWidget(bPageNext);
    p->addLayout(nawigacja);
    pdfView = new TwoxPodgladPdf(prawa);
    pdfView->UstawJednaStrone(true);
    // Mouse events of a scroll area arrive at its viewport, so the filter goes there and not on
    // the view itself. Widok() can be null, hence the test here and the fallbacks to pdfView
    // further down.
    if (pdfView->Widok())
        pdfView->Widok()->viewport()->installEventFilter(this);
    p->addWidget(pdfView, 1);
    auto* zazn = new QHBoxLayout;
    eMouseText = new QPlainTextEdit(prawa);
    eMouseText->setPlaceholderText(QStringLiteral("Zaznacz myszką tekst i skopiuj w odpowiednie pole."));
    eMouseText->setMaximumHeight(60);
    lbFormat = new QLabel(prawa);
    zazn->addWidget(eMouseText, 1);
    zazn->addWidget(lbFormat);
    p->addLayout(zazn);
    // pages count from 0 in the view
    const auto poprzednia = [this] { RunHandler([this] { PrzejdzDoStrony(pdfView->BiezacaStrona()); }); };
    // PrzejdzDoStrony() counts from 1. With the third page open the view answers 2, so the
    // previous page is 2 as it stands and the next one is 2 + 2 = 4.
    const auto nastepna = [this] { RunHandler([this] { PrzejdzDoStrony(pdfView->BiezacaStrona() + 2); }); };
    connect(bPagePrev, &QPushButton::clicked, this, poprzednia);
    connect(bPageNext, &QPushButton::clicked, this, nastepna);
    // the same steps from the page's own menu
    auto* pmPDF = new QMenu(this);
    connect(pmPDF->addAction(QStringLiteral("Poprzednia strona")), &QAction::triggered, this, poprzednia);
    connect(pmPDF->addAction(QStringLiteral("Następna strona")), &QAction::triggered, this, nastepna);
    QWidget* widok = pdfView->Widok() ? static_cast<QWidget*>(pdfView->Widok()->viewport()) : static_cast<QWidget*>(pdfView);
    widok->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(widok, &QWidget::customContextMenuRequested, this,
            [pmPDF, widok](const QPoint& p) { pmPDF->popup(widok->mapToGlobal(p)); });
    // Both stay hidden until PrzejdzDoStrony() knows the page and the page count.
    bPagePrev->setVisible(false);
    bPageNext->setVisible(false);
    // A child of the viewport, so its geometry uses the same coordinates as the mouse positions in
    // eventFilter().
    ramka_ = new QRubberBand(QRubberBand::Rectangle, pdfView->Widok() ? pdfView->Widok()->viewport() : pdfView);
    // a text selected in the PDF is dragged into any field of the cost that the user may edit
    for (T_woxEdit* e : lewa->findChildren<T_woxEdit*>())
        if (!e->isReadOnly())
            e->SetAccepts(true);

    // Only prepared here; showEvent() starts it, so the reading of the PDF and its questions come
    // when the window is already being shown.
    timerStart = new QTimer(this);
    timerStart->setInterval(200);
    connect(timerStart, &QTimer::timeout, this, [this] { RunHandler([this] { timerStartTimer(); }); });

    // Filling: the PDF, the supplier, the fields and the rate lines, under the hourglass (the
    // PDF and the supplier's checks take a while); a failed PDF is told once it is gone.
    auto klepsydra = std::make_unique<TKlepsydra>();
    const bool maPlik = koszt_.JestZalacznikPDF();
    prawa->setVisible(maPlik);
    if (maPlik) {
        const QString plik = koszt_.ZalacznikPDF();
        if (pdfView->Otworz(plik)) {
            // A file that opens but has no pages does not count as usable. This flag decides
            // whether the timer, the page navigation, the text reading and the mouse selection do
            // anything.
            pdfUzywalny_ = pdfView->LiczbaStron() > 0;
        } else {
            // The hourglass is taken down for the message, which waits for the user, and put back
            // for the rest of the filling.
            klepsydra.reset();
            MsgInfoJoin({QStringLiteral("Inicjalizacja komponentu PDF nie powiodła się."), QStringLiteral("\r\n"),
                         pdfView->Blad().isEmpty() ? plik : pdfView->Blad()});
            klepsydra = std::make_unique<TKlepsydra>();
        }
    }
    pDane->SetDane(koszt_.Nabywca());
    // Attached after the panel has received its data, so the first filling cannot end up in
    // pDaneChange().
    pDane->OnChange = [this](QObject*) { RunHandler([this] { pDaneChange(); }); };
    eNaszNumer->setPlaceholderText(QStringLiteral("auto: ") + koszt_.GetKolejnyNumer());
    // From here the order matters: Pola is filled from the cost, written back to it, the rate
    // lines are worked out, and only then does Pokaz() put everything into the widgets.
    Okno.WypelnijZ(koszt_);
    gbSrodekTrwaly->setChecked(Okno.Pola.DotyczyST);
    lbStatusy->SetCaption(Okno.StatusDostawcy(*koszt_.Nabywca(), false));
    Okno.ZapiszDoDokumentu(koszt_);
    Okno.PrzeliczStawki();
    Pokaz();
    // Set after Pokaz(), so the signals of the first filling are not taken for edits, and before
    // OcenGrupy(), which does nothing while it is false.
    wypelnione_ = true;
    OcenGrupy();
    klepsydra.reset();
}

TeKoszt_Dokumentu::~TeKoszt_Dokumentu() = default;

// Runs the window modally; true comes only from accept() in bGotoweClick(). Cancelling does not
// restore koszt: the supplier and the four flags set at the end of Czytaj() have been going
// straight into it while the user worked.
bool TeKoszt_Dokumentu::Pokaz(TFaKosztowa& koszt)
{
    TeKoszt_Dokumentu w(koszt, TwoxForm::MainForm);
    return w.exec() == QDialog::Accepted;
}

void TeKoszt_Dokumentu::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (pdfUzywalny_)
        timerStart->start();
}

// Moves the whole form into Okno.Pola, whichever field changed. The VAT per rate is left out,
// being a result and not an input.
void TeKoszt_Dokumentu::Czytaj()
{
    // Ticks set while the window is built or shown are no edits of the user.
    if (wPokaz_ || !wypelnione_)
        return;
    TPolaKosztu& p = Okno.Pola;
    p.NumerObcy = eNumerDokumentu->text().trimmed();
    p.Korekta = cbKorekta->isChecked();
    p.KorektaNumer = eKorektaNumer->text();
    p.Kategoria = eKategoria->text();
    p.DataDokumentu = tkdCzytajDate(eDataDokumentu);
    p.DataSprzedazy = tkdCzytajDate(eDataSprzedazy);
    p.OpisZdarzenia = eOpisZdarzenia->text();
    p.DataWplywu = tkdCzytajDate(eDataWplywu);
    p.NaszaData = tkdCzytajDate(eNaszaData);
    p.TerminPlatnosci = tkdCzytajDate(eTerminPlatnosci);
    p.DataZaplaty = tkdCzytajDate(eDataZaplaty);
    p.Zaplacono = cbZaplacono->isChecked();
    p.MetodaKasowa = cbMetodaKasowa->isChecked();
    p.FormaPlatnosci = eFormaPlatnosci->text();
    p.WartoscNetto = tkdCzytajKwote(eWartoscNetto);
    p.SumaVAT = tkdCzytajKwote(eSumaVAT);
    p.WartoscBrutto = tkdCzytajKwote(eWartoscBrutto);
    for (int i = 0; i < LiczbaStawekKosztu; ++i) {
        p.Netto[i] = tkdCzytajKwote(eNetto[i]);
        p.Brutto[i] = tkdCzytajKwote(eBrutto[i]);
    }
    p.ZW = tkdCzytajKwote(eWartoscZW);
    p.CenyBrutto = cbWgCenBrutto->isChecked();
    p.VATdlaPozycji = cbVATdlaPozycji->isChecked();
    // A list without a valid choice reads as its fallback.
    p.Ksiegowanie = eKsiegowanie->currentIndex() >= 0 ? TKsiegowanieZakupu(eKsiegowanie->currentData().toInt()) : kzZwyklyZakup;
    p.Ksiazka = eKsiegKsiazka->currentIndex() >= 0 ? TRodzajKsiazka(eKsiegKsiazka->currentData().toInt()) : rkPozostaleWydatki;
    p.V7 = eKsiegVAT->currentIndex() >= 0 ? TKsiegowanieVAT7(eKsiegVAT->currentData().toInt()) : v7_nabycie_pozostale;
    p.GTU = EGTU->text();
    p.NieDotyczyVAT = cbNieDotyczyVAT->isChecked();
    p.DataPIT = tkdCzytajDate(eDataPIT);
    p.DataVAT = tkdCzytajDate(eDataVAT);
    p.DotyczyST = gbSrodekTrwaly->isChecked();
    p.ZakupST = cbZakupSrodkaTrwalego->isChecked();
    p.DotyczySamochodu = cbDotyczySamochodu->isChecked();
    p.NaszNumer = eNaszNumer->text();
    p.Uwagi = eUwagi->text();
    p.Uslugi = cbUslugi->isChecked();
    p.Powtarzalny = cbPowtarzalny->isChecked();
    p.BFK = cbBFK->isChecked();
    p.OFF = cbOFF->isChecked();
    p.DI = cbDI->isChecked();
    p.FakturaKSEF = cbFakturaKSEF->isChecked();
    // These four go into the cost at once and do not wait for the final button, because
    // OcenGrupy() passes koszt_ to the booking preview and to the fixed asset's state.
    koszt_.SetNieDotyczyVAT(p.NieDotyczyVAT);
    koszt_.SetDotyczySamochodu(p.DotyczySamochodu);
    koszt_.SetDotyczyZakupuST(p.ZakupST);
    koszt_.SetDotyczyST(p.DotyczyST);
}

// The reverse of Czytaj(): it overwrites every field from Okno.Pola, so anything typed but not yet
// read is lost. A handler that must keep such text calls Czytaj() first.
void TeKoszt_Dokumentu::Pokaz()
{
    wPokaz_ = true;
    const TPolaKosztu& p = Okno.Pola;
    eNumerDokumentu->setText(p.NumerObcy);
    cbKorekta->setChecked(p.Korekta);
    eKorektaNumer->setText(p.KorektaNumer);
    eKategoria->setText(p.Kategoria);
    eDataDokumentu->setText(tkdData(p.DataDokumentu));
    eDataSprzedazy->setText(tkdData(p.DataSprzedazy));
    eOpisZdarzenia->setText(p.OpisZdarzenia);
    eDataWplywu->setText(tkdData(p.DataWplywu));
    eNaszaData->setText(tkdData(p.NaszaData));
    eTerminPlatnosci->setText(tkdData(p.TerminPlatnosci));
    eDataZaplaty->setText(tkdData(p.DataZaplaty));
    cbZaplacono->setChecked(p.Zaplacono);
    cbMetodaKasowa->setChecked(p.MetodaKasowa);
    eFormaPlatnosci->setText(p.FormaPlatnosci);
    eWartoscNetto->setText(tkdKwota(p.WartoscNetto));
    eSumaVAT->setText(tkdKwota(p.SumaVAT));
    eWartoscBrutto->setText(tkdKwota(p.WartoscBrutto));
    for (int i = 0; i < LiczbaStawekKosztu; ++i) {
        eNetto[i]->setText(tkdKwota(p.Netto[i]));
        eVAT[i]->setText(tkdKwota(p.VAT[i]));
        eBrutto[i]->setText(tkdKwota(p.Brutto[i]));
        // The typed side is the one the prices are given in.
        eNetto[i]->setReadOnly(p.CenyBrutto);
        // Exactly one side of each rate is open. With gross prices the net field is locked and the
        // gross one typed; with net prices it is the other way round.
        eBrutto[i]->setReadOnly(!p.CenyBrutto);
    }
    eWartoscZW->setText(tkdKwota(p.ZW));
    cbWgCenBrutto->setChecked(p.CenyBrutto);
    cbVATdlaPozycji->setChecked(p.VATdlaPozycji);
    tkdWybierzWartosc(eKsiegowanie, p.Ksiegowanie);
    tkdWybierzWartosc(eKsiegKsiazka, p.Ksiazka);
    tkdWybierzWartosc(eKsiegVAT, p.V7);
    EGTU->setText(p.GTU);
    cbNieDotyczyVAT->setChecked(p.NieDotyczyVAT);
    eDataPIT->setText(tkdData(p.DataPIT));
    eDataVAT->setText(tkdData(p.DataVAT));
    gbSrodekTrwaly->setChecked(p.DotyczyST);
    cbZakupSrodkaTrwalego->setChecked(p.ZakupST);
    cbDotyczySamochodu->setChecked(p.DotyczySamochodu);
    eNaszNumer->setText(p.NaszNumer);
    eUwagi->setText(p.Uwagi);
    cbUslugi->setChecked(p.Uslugi);
    cbPowtarzalny->setChecked(p.Powtarzalny);
    cbBFK->setChecked(p.BFK);
    cbOFF->setChecked(p.OFF);
    cbDI->setChecked(p.DI);
    cbFakturaKSEF->setChecked(p.FakturaKSEF);
    wPokaz_ = false;
}

// Works out the headings and placeholders from Okno.Pola and koszt_. It does not read the widgets,
// so Pola must be up to date before the call.
void TeKoszt_Dokumentu::OcenGrupy()
{
    if (!wypelnione_)
        return;
    lbFaktura->setText(tkdZnakStanu(Okno.StanFaktury()) + Okno.Pola.NumerObcy);
    // The date of receipt is written to its field again after this call, so the field shows what
    // Pola holds once the state has been worked out. Otherwise the next Czytaj() would bring back
    // the older text.
    const TStanGrupy dok = Okno.StanDokumentu(koszt_.DataZalacznikaPDF());
    wPokaz_ = true;
    eDataWplywu->setText(tkdData(Okno.Pola.DataWplywu));
    wPokaz_ = false;
    lbDokument->setText(tkdZnakStanu(dok) + Okno.Pola.OpisZdarzenia);
    lbSumy->setText(tkdZnakStanu(Okno.StanSum()) + Okno.OpisSum(koszt_));
    // One preview serves the mark, the description and both dates below, so they cannot disagree
    // with each other.
    const TKosztZDokumentu::TPodgladKsiegowania podglad = Okno.PodgladKsiegowania(koszt_);
    lbKsiegowanie->setText(tkdZnakStanu(Okno.StanKsiegowania(podglad)) + Okno.OpisKsiegowania(podglad));
    // A placeholder is visible only while the field is empty: the user sees the date the preview
    // gives, yet Czytaj() still reads zero, meaning no other date was chosen.
    eDataPIT->setPlaceholderText(tkdData(podglad.DataPIT));
    eDataVAT->setPlaceholderText(tkdData(podglad.DataVAT));
    lbSrodekTrwaly->setText(tkdZnakStanu(Okno.StanST(koszt_)) + koszt_.OpisSrodkaTrwalegoKosztu());
}

// Tries to split the totals into rate lines. The totals are read first, since Okno works from
// Pola; Pokaz() follows so that the rates found appear in the fields.
void TeKoszt_Dokumentu::bRozpoznajStawkiClick()
{
    Czytaj();
    switch (Okno.RozpoznajStawki()) {
    case TKosztZDokumentu::rzNiezgodne: lbRozpoznanie->setText(QStringLiteral("netto + VAT ≠ brutto")); break;
    case TKosztZDokumentu::rzRozpoznane: lbRozpoznanie->setText(QStringLiteral("rozpoznano stawkę")); break;
    default: lbRozpoznanie->setText(QStringLiteral("nie rozpoznano stawki"));
    }
    Pokaz();
    OcenGrupy();
}

void TeKoszt_Dokumentu::lbStatusyClick()
{
    // the status line anew; the deduction kind stays as the user left it
    lbStatusy->SetCaption(Okno.StatusDostawcy(*koszt_.Nabywca(), false));
}

// The panel's data goes into the cost first, because the status is worked out from
// koszt_.Nabywca(). Here StatusDostawcy() gets true, unlike in lbStatusyClick(), so a new supplier
// may also change the deduction kind; Pokaz() then shows it.
void TeKoszt_Dokumentu::pDaneChange()
{
    if (const TDane* d = pDane->Dane())
        koszt_.SetOdbiorca(d);
    Czytaj();
    lbStatusy->SetCaption(Okno.StatusDostawcy(*koszt_.Nabywca(), true));
    Pokaz();
    OcenGrupy();
}

// Offers earlier costs found by the supplier's NIP and applies the chosen one as a pattern.
// Czytaj() comes first, so text still unread in the form is not wiped by the closing Pokaz().
void TeKoszt_Dokumentu::bWczesniejszyKosztClick()
{
    Czytaj();
    TDane* d = koszt_.Nabywca();
    std::unique_ptr<TWoxStrings> lista = TFaKosztowa::WczesniejszeKoszty(d->NIP());
    if (lista->Count() == 0) {
        MsgInfoJoin({QStringLiteral("Nie znalazłem wcześniejszych podobnych kosztów od tego kontrahenta."), QStringLiteral("\r\n"),
                     d->NIP(), d->Nazwa(), QStringLiteral("\r\n"), QStringLiteral("Wprowadź wszystkie dane ręcznie."),
                     QStringLiteral("\r\n"),
                     QStringLiteral("Program się uczy. Kolejny koszt od tego samego kontrahenta wprowadzisz dużo szybciej.")});
        return;
    }
    QStringList teksty;
    // The texts keep the order of lista, so the index chosen in the dialog also finds the object
    // behind it.
    for (int i = 0; i < lista->Count(); ++i)
        teksty << lista->Strings(i);
    TPickResult w;
    WybierzZTablicy(teksty, QStringLiteral("Wcześniej zaksięgowany koszt od kontrahenta ") + d->Nazwa(),
                    QStringLiteral("Wzorzec księgowania"), -1, QString(), w);
    // Closing the dialog without a choice ends here, with the fields as Czytaj() left them.
    if (!w.Chosen || w.Index < 0 || w.Index >= lista->Count())
        return;
    if (auto* wzor = dynamic_cast<TFaKosztowa*>(lista->Objects(w.Index)))
        Okno.ZastosujWzorzec(koszt_, *wzor);
    Pokaz();
    OcenGrupy();
}

void TeKoszt_Dokumentu::bSrodekTrwalyClick()
{
    // The list comes through a hook; when none is set the list is empty, and the user gets the
    // same message as when nothing matches.
    const QList<TSrodekTrwalyKosztu> srodki =
        ZakupyKosztyHooks.ListaSrodkowTrwalych ? ZakupyKosztyHooks.ListaSrodkowTrwalych() : QList<TSrodekTrwalyKosztu>();
    if (srodki.isEmpty()) {
        MsgInfoJoin({QStringLiteral("Nie znalazłem żadnych pasujących środków trwałych.")});
        return;
    }
    QStringList teksty;
    for (const auto& s : srodki)
        teksty << JoinScalarValues({s.NumerInwentarzowy, s.Nazwa});
    TPickResult w;
    WybierzZTablicy(teksty, QStringLiteral("Wybierz środek trwały"), QString(), -1, QString(), w);
    if (!w.Chosen || w.Index < 0 || w.Index >= srodki.size())
        return;
    // Asked only when an asset is already linked. A refusal leaves both the link and the ticks
    // untouched; consent goes on to link the newly chosen asset.
    if (koszt_.SrodekTrwaly() &&
        !MsgAskJoin({QStringLiteral("Ten koszt jest już powiązany ze środkiem trwałym. Czy chcesz usunąć to powiązanie?"),
                     QStringLiteral("\r\n"), koszt_.OpisSrodkaTrwalegoKosztu()},
                    true))
        return;
    koszt_.SetSrodekTrwaly(&srodki[w.Index]);
    Okno.Pola.DotyczyST = true;
    // Only ever sets the tick: choosing an asset that is no passenger car leaves a tick the user
    // made earlier.
    if (srodki[w.Index].SamochodOsobowy)
        Okno.Pola.DotyczySamochodu = true;
    Pokaz();
    OcenGrupy();
}

// Last reading of the form, then the party from the panel, then the final step in Okno. Closing
// comes at the very end: if Gotowe() throws, accept() is not reached.
void TeKoszt_Dokumentu::bGotoweClick()
{
    Czytaj();
    if (const TDane* d = pDane->Dane())
        koszt_.SetOdbiorca(d);
    Okno.Gotowe(koszt_, koszt_.DataZalacznikaPDF());
    accept();
}

// Reads the texts of the PDF on first use and keeps them; the page caption and the automatic
// reading share the one result.
const TTekstyPDF& TeKoszt_Dokumentu::TekstyPDF()
{
    if (!teksty_) {
        // Created before the reading, so after a failure an empty result stays in place: the error
        // is told once and later calls do not read the file again.
        teksty_ = std::make_unique<TTekstyPDF>();
        if (pdfUzywalny_) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            try {
                *teksty_ = RozpoznajTekstyPDF(TekstyStronPDF(koszt_.ZalacznikPDF()));
            } catch (const Exception& e) {
                MsgErrorJoin({QStringLiteral("Wystąpił problem podczas przetwarzania tekstu z dokumentu PDF."),
                              QStringLiteral("\r\n"), koszt_.ZalacznikPDF(), QStringLiteral("\r\n"), e.Message()});
            }
            QApplication::restoreOverrideCursor();
        }
    }
    return *teksty_;
}

// Takes a page counted from 1. A number out of range moves nothing, but the caption and the
// buttons are still refreshed.
void TeKoszt_Dokumentu::PrzejdzDoStrony(int strona)
{
    if (!pdfUzywalny_)
        return;
    if (strona >= 1 && strona <= pdfView->LiczbaStron())
        pdfView->IdzDoStrony(strona - 1);
    // Asked of the view and not taken from strona, so the caption stays right when the requested
    // page was refused.
    const int biezaca = pdfView->BiezacaStrona() + 1;
    qint64 tekstu = 0;
    // Adds up the UTF-8 size of the texts, in bytes and not characters: "zł" counts as 3, one for
    // z and two for ł. The first call to get here is also the one that reads the PDF's text.
    for (const QString& t : TekstyPDF().Teksty)
        tekstu += t.toUtf8().size();
    lbOpisPDF->setText(JoinScalarValues({QStringLiteral("%1/%2").arg(biezaca).arg(pdfView->LiczbaStron()), QStringLiteral(" · "),
                                         SizeTextShort64(tekstu), QStringLiteral(" · "),
                                         SizeText(1, QLatin1Char(' '), QFileInfo(koszt_.ZalacznikPDF()).size())}));
    // The first page has no way back and the last none forward: of three pages, page 1 shows only
    // the next button, page 2 both, page 3 only the previous one. A single page shows neither.
    bPagePrev->setVisible(biezaca > 1);
    bPageNext->setVisible(biezaca < pdfView->LiczbaStron());
}

// The automatic reading of the PDF, run from the timer. If the window is not ready yet, the timer
// keeps ticking at a slower 500 ms and tries again.
void TeKoszt_Dokumentu::timerStartTimer()
{
    if (!wypelnione_ || !pdfUzywalny_) {
        timerStart->setInterval(500);
        return;
    }
    // Stopped before the work, not after it: the dialogs opened below run their own event loop, in
    // which a live timer would start the reading a second time.
    timerStart->stop();
    PrzejdzDoStrony(1);
    Czytaj();
    // A copy, so the real dialogs filled in below do not stay behind in the shared object.
    TDialogiOdczytuPDF d = DialogiTestowe;
    if (!d.Wybierz)
        d.Wybierz = [](const QStringList& l, const QString& tytul, const QString& pytanie, int zazn) {
            TPickResult w;
            WybierzZTablicy(l, tytul, pytanie, zazn, QString(), w);
            // -1 tells the reading that the user chose nothing.
            return w.Chosen ? w.Index : -1;
        };
    // Set without asking whether a replacement exists, unlike Wybierz and WczesniejszyKoszt: the
    // supplier search goes through the panel in each case.
    d.ZnajdzDostawce = [this](TDane& dostawca, const QString& nip) {
        // The party panel's own search: a contractor of the base first, the public registers
        // only for a NIP the base does not hold. Its change gives the document the data found.
        pDane->Wyszukaj(nip);
        // Found nowhere (no register at hand): the NIP read from the file is kept, not lost.
        if (koszt_.Nabywca()->NIP().isEmpty()) {
            dostawca.SetNIP(nip);
            // The panel must hold the NIP too, because bGotoweClick() copies the panel's data into
            // the cost at the end.
            pDane->SetDane(&dostawca);
        }
        lbStatusy->SetCaption(Okno.StatusDostawcy(*koszt_.Nabywca(), true));
    };
    if (!d.WczesniejszyKoszt)
        d.WczesniejszyKoszt = [this] { bWczesniejszyKosztClick(); };
    // The user's own NIP, passed on with the texts of the PDF; it is empty when there is no
    // default user or that user has no data.
    const QString wlasny = DomyslnyUzytkownik() && DomyslnyUzytkownik()->Dane() ? DomyslnyUzytkownik()->Dane()->NIP() : QString();
    CzytajPDFAutomatycznie(Okno, koszt_, TekstyPDF(), wlasny, d);
    // The results of the reading are in Okno.Pola, so the widgets are filled from it before the
    // groups are judged.
    Pokaz();
    OcenGrupy();
}

// Drags the selected text out of the PDF and then drops the selection, so the next press of the
// mouse starts a new rectangle.
void TeKoszt_Dokumentu::PrzeciagnijZaznaczenie()
{
    const QString tekst = zaznaczenie_;
    if (DialogiTestowe.Przeciagnij) {
        DialogiTestowe.Przeciagnij(tekst);
    } else {
        QWidget* zrodlo = pdfView->Widok() ? pdfView->Widok()->viewport() : static_cast<QWidget*>(pdfView);
        auto* drag = new QDrag(zrodlo);
        auto* dane = new QMimeData;
        // After setMimeData() the drag owns dane, and Qt disposes of the drag itself; neither is
        // deleted here.
        dane->setText(tekst);
        drag->setMimeData(dane);
        // Returns only when the drag is over, so the clearing below cannot empty DraggedText
        // before the target field has taken it.
        drag->exec(Qt::CopyAction);
    }
    // the end of the drag clears the selection
    UstawZaznaczenie(QString());
}

// The one place that changes the selection, keeping zaznaczenie_, DraggedText, the text box and
// the format label in step. An empty text clears them all.
void TeKoszt_Dokumentu::UstawZaznaczenie(const QString& tekst)
{
    zaznaczenie_ = TekstZaznaczenia(tekst);
    // published for the program's fields, which take it when it is dropped on them
    DraggedText = zaznaczenie_;
    eMouseText->setPlainText(zaznaczenie_);
    // Names the kind of identifier the selected text looks like; when none is recognised the label
    // stays blank.
    const TAlgo a = RozpoznajIdentyfikator(zaznaczenie_, false);
    lbFormat->setText(a == algoNic ? QString() : NazwaAlgo(a));
}

// Handles selecting and dragging over the PDF page. Returning true keeps an event from the view;
// whatever is not used here goes to the base class.
bool TeKoszt_Dokumentu::eventFilter(QObject* watched, QEvent* event)
{
    if (!pdfUzywalny_ || !pdfView->Widok() || watched != pdfView->Widok()->viewport())
        return TwoxForm::eventFilter(watched, event);
    auto* m = dynamic_cast<QMouseEvent*>(event);
    if (!m)
        return TwoxForm::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress && m->button() == Qt::LeftButton) {
        // a selected text is dragged out; only without one a new rectangle starts
        if (!zaznaczenie_.isEmpty()) {
            PrzeciagnijZaznaczenie();
            return true;
        }
        // The position is relative to the viewport. It stays the fixed corner of the rectangle
        // until the button is released.
        start_ = m->position().toPoint();
        ramka_->setGeometry(QRect(start_, QSize()));
        ramka_->show();
        return true;
    }
    // The visible frame is the sign that a selection is in progress; a mouse moving without it
    // passes through untouched.
    if (event->type() == QEvent::MouseMove && ramka_->isVisible()) {
        // normalized() puts the corners in order, so dragging up or to the left gives a proper
        // rectangle as well.
        const QRect r = QRect(start_, m->position().toPoint()).normalized();
        ramka_->setGeometry(r);
        // View pixels to page points: the page fills the view's width.
        QAbstractScrollArea* obszar = pdfView->Widok();
        const int strona = pdfView->BiezacaStrona();
        const QSizeF rozmiar = pdfView->RozmiarStrony(strona);
        const QMargins marg = pdfView->Marginesy();
        const double szer = obszar->viewport()->width() - marg.left() - marg.right();
        // Guards the divisions below: a page without a size, or margins as wide as the view,
        // leaves the selection as it was.
        if (rozmiar.width() > 0 && szer > 0) {
            const double skala = szer / rozmiar.width();
            // Example: a viewport 920 wide with margins of 10 leaves 900, so a page 600 points
            // wide has a scale of 1.5. A corner at (160, 85) with the page scrolled down by 150
            // gives x = (160 - 10) / 1.5 = 100 and y = (85 + 150 - 10) / 1.5 = 150 in page points.
            const QPointF przes(obszar->horizontalScrollBar()->value() - marg.left(),
                                obszar->verticalScrollBar()->value() - marg.top());
            const QRectF pkt((r.topLeft() + przes) / skala, QSizeF(r.width() / skala, r.height() / skala));
            try {
                // Read again at each move, so the text follows the frame as it grows. The page
                // number is raised by one, since here pages count from 1.
                const QString t = TekstWProstokaciePDF(koszt_.ZalacznikPDF(), strona + 1, pkt);
                // Joins the lines into one, as the target fields hold a single line: "FV 12", an
                // empty line and "VAT" become "FV 12 VAT".
                UstawZaznaczenie(t.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts).join(QLatin1Char(' ')));
            } catch (const Exception&) {
                // A failed reading clears the selection; otherwise the next press would drag out
                // the text of an earlier frame.
                UstawZaznaczenie(QString());
            }
        }
        return true;
    }
    // Hiding the frame ends the selecting, while zaznaczenie_ stays for the next press to drag.
    // The format name is a hint for the time of selecting only, so it goes too.
    if (event->type() == QEvent::MouseButtonRelease) {
        ramka_->hide();
        lbFormat->clear();
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        MsgInfoJoin({zaznaczenie_});
        return true;
    }
    return TwoxForm::eventFilter(watched, event);
}
