/*
 * Lets the user browse the loaded print styles and edit one of them. The list window fills a grid
 * from the loaded styles and runs its actions (edit, delete, copy, create standard ones) through
 * soAkcja, refilling the grid afterwards. The editor works on the style object itself: property
 * grids and choosers change it, and Odswiez then brings texts, labels, visibility and preview in
 * line. While open, the editor occupies the style's OnZmiana callback, so the style must outlive
 * the window. The preview is painted off screen, and that same picture becomes the thumbnail file.
 */
#include "printing/ui/Styl_Okna.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxDane.h"
#include "core/woxTeksty.h"
#include "core/woxZnaki.h"
#include "platform/Clock.h"
#include "printing/Styl.h"
#include "printing/ui/Marginesy.h"
#include "registers/woxUzytkownik.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "core/WoxFiles.h"
#include "ui/Czcionka.h"
#include "ui/woxInputBox.h"
#include "ui/woxGrid.h"
#include "ui/woxLabel.h"
#include "ui/woxPanelGrida.h"
#include "ui/woxPropGrid.h"
#include "ui/woxRAL.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QLabel>
#include <QPainter>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Runs a window action: an error already shown stops it silently, any other is shown here.
template <class F> void soAkcja(F&& f)
{
    // EAbort has its own empty handler, so an action that has already shown its message ends
    // without a second one. Callers go on after soAkcja in both cases, which is why a list refresh
    // placed behind it also runs after a failed action.
    try {
        f();
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        MsgErrorJoin({e.Message()});
    }
}

// The style's title colour as the colour type of the font descriptions.
TColor soKolorTytulu(const TStyl& s)
{
    // The style keeps the colour as text, which QColor parses. Text it cannot parse gives an
    // invalid colour whose components are 0, so the result is then black.
    const QColor c(s.Czcionka_Tytul_Kolor());
    return RGBToColor(c.red(), c.green(), c.blue());
}

QFont soCzcionka(const QString& family, int size, bool bold, bool italic)
{
    QFont f(family);
    f.setPointSize(size);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// The sample page: white A4 at 2 pixels a mm, the layout picture when asked, the page and the
// printable rectangle dashed, and the title word in the title font.
void soRysujPodglad(QPainter& p, TStyl& s, bool rozklad)
{
    p.fillRect(QRect(0, 0, 420, 594), Qt::white);
    if (rozklad) {
        // Drawn before the frames and the title so that they stay visible on top. The picture is
        // stretched to the whole page, and a null one leaves the page white.
        const QImage obraz = s.ObrazRozkladu();
        if (!obraz.isNull())
            p.drawImage(QRect(0, 0, 420, 594), obraz);
    }
    const QColor tytul(s.Czcionka_Tytul_Kolor());
    // Without this the two rectangles below could be filled and would cover the layout picture.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(tytul, 1, Qt::DashLine));
    // An outline drawn with a one-pixel pen reaches one pixel past the given width and height, so
    // 419 × 593 touches the last column and row of the 420 × 594 page.
    p.drawRect(0, 0, 419, 593);
    // The area is in millimetres. With left 10 and right 200 the frame starts at pixel 20 and is
    // 380 wide, so its right edge falls on 400, twice 200. QRect::right() is already left + width
    // - 1, so working from width() would shift that edge.
    const QRect o = s.ObszarDruku();
    // Edges on the doubled millimetres themselves: (left, top) to (right, bottom) inclusive.
    const QRect obszar(o.left() * 2, o.top() * 2, (o.right() - o.left()) * 2, (o.bottom() - o.top()) * 2);
    p.setPen(QPen(QColor(0xCB, 0x3F, 0x1A), 1, Qt::DashLine));
    p.drawRect(obszar);
    const QFont f = soCzcionka(s.Czcionka_Tytul_Nazwa(), s.Czcionka_Tytul_Rozmiar(), s.Czcionka_Tytul_Pogrubiona(), false);
    p.setFont(f);
    p.setPen(tytul);
    // drawText places the baseline, not the top, so the ascent is added to keep the word 8 pixels
    // below the top of the printable area. The metrics are taken for the painter's device because
    // the pixel size of a point-sized font depends on its resolution.
    p.drawText(obszar.left() + 4, obszar.top() + 8 + QFontMetrics(f, p.device()).ascent(), QStringLiteral("Faktura"));
}

// The preview paint box; each repaint also refreshes the style's thumbnail (half size, grey
// frame), written only when the picture changed.
class SoPodglad : public QWidget {
public:
    // The style is held as a plain pointer and is not owned. rozklad is asked again at every
    // drawing, so the picture follows the current state of the window without being told of a
    // change.
    SoPodglad(TStyl* styl, std::function<bool()> rozklad, QWidget* parent)
        : QWidget(parent), styl_(styl), rozklad_(std::move(rozklad))
    {
        // Must match the fixed page size used in soRysujPodglad and in Obraz; all three work in
        // the same unscaled pixels.
        setFixedSize(420, 594);
    }

    // Draws a fresh picture on each call and writes no file, so it can also be used outside
    // painting. An empty rozklad counts as "no layout picture".
    QImage Obraz()
    {
        QImage obraz(420, 594, QImage::Format_RGB32);
        QPainter p(&obraz);
        soRysujPodglad(p, *styl_, rozklad_ && rozklad_());
        return obraz;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // One picture serves both the screen and the thumbnail, so the saved file cannot differ
        // from what was just shown.
        const QImage obraz = Obraz();
        QPainter(this).drawImage(0, 0, obraz);
        zapiszMiniature(obraz);
    }

private:
    void zapiszMiniature(const QImage& obraz)
    {
        // The grey frame belongs to the thumbnail only, so it is drawn on a copy. The inner block
        // ends the painter before the copy is scaled.
        QImage m = obraz.copy();
        {
            QPainter p(&m);
            p.setPen(QPen(Qt::gray, 1));
            p.setBrush(Qt::NoBrush);
            p.drawRect(m.rect().adjusted(0, 0, -1, -1));
        }
        // Halves 420 × 594 to 210 × 297. The comparison below is made on this final picture, frame
        // included.
        m = m.scaled(m.width() / 2, m.height() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QString plik = styl_->PlikMiniaturyPng();
        // Both picture and path must match: the same picture under a new file name still has to be
        // written. zapisana_ starts as a null image, so the first paint of a window always tries
        // to save.
        if (m == zapisana_ && plik == plikZapisanej_)
            return;
        // A thumbnail that cannot be written is only a missing picture in the settings list.
        if (m.save(plik, "PNG")) {
            // Remembered only after a successful save, so a failed write is tried again at the
            // next repaint.
            zapisana_ = m;
            plikZapisanej_ = plik;
        }
    }

    // Not owned; it must stay alive as long as this widget can be painted.
    TStyl* styl_;
    std::function<bool()> rozklad_;
    QImage zapisana_;
    QString plikZapisanej_;
};

// The digits of the own company's NIP; empty when the company cannot be read (a proposal only).
QString soNIPFirmy()
{
    // A missing user, missing data or an exception all end at the empty result below, so the
    // caller needs no error handling and simply offers an empty NIP.
    try {
        if (TUzytkownik* u = DomyslnyUzytkownik())
            if (const TDane* d = u->Dane())
                return OnlyDigits(d->NIP());
    } catch (const Exception&) {
    }
    return {};
}

// Adapts a plain callback to the label's click signature, dropping the label argument. The parent
// passed here is provisional for labels later added to a tab page, because the page's layout takes
// them over.
TWoxLabel* soEtykieta(QWidget* parent, const char* name, const QString& caption, std::function<void()> click)
{
    auto* l = new TWoxLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->SetCaption(caption);
    l->OnClick = [click = std::move(click)](T_woxLabel*) { click(); };
    return l;
}

} // namespace

// The build order matters: Odswiez touches the four grids, the labels, the check box and the
// preview, so all of them must exist before the style's change callback is set at the end.
TeStyl::TeStyl(TStyl* Styl, bool ReadOnly, QWidget* parent) : QDialog(parent), styl_(Styl), readOnly_(ReadOnly)
{
    setObjectName(QStringLiteral("eStyl"));
    setWindowTitle(QStringLiteral("Styl wydruków"));
    setStyleSheet(QStringLiteral("TeStyl { background: white; }"));
    resize(1019 + 16, 665 + 16);
    auto* main = new QHBoxLayout(this);
    main->setContentsMargins(8, 8, 8, 8);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    main->addWidget(splitter);

    auto* left = new QWidget(splitter);
    left->setFixedWidth(400);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    pc = new QTabWidget(left);
    pc->setStyleSheet(QStringLiteral("QTabBar::tab { width: 96px; }"));
    leftLayout->addWidget(pc, 1);
    // Builds one tab: stores the new grid in the member passed by reference and returns the page's
    // layout, so that the caller can add choosers below the grid. The grid takes the stretch, so
    // those choosers keep their natural height.
    auto strona = [this](const QString& caption, TwoxPropGrid*& grid) {
        auto* page = new QWidget(pc);
        auto* l = new QVBoxLayout(page);
        grid = new TwoxPropGrid(page);
        // An edit in any of the four grids refreshes the whole window, because one value can
        // affect other parts: switching a style to fonts only, for example, hides the page
        // controls.
        grid->OnCellUpdated = [this](TwoxPropGrid*, TPS*, int, const QVariant&) { Odswiez(); };
        l->addWidget(grid, 1);
        pc->addTab(page, caption);
        return l;
    };
    strona(QStringLiteral("Styl"), uStyl);
    QVBoxLayout* czcionki = strona(QStringLiteral("Czcionki"), uCzcionki);
    // The captions in brackets are placeholders; OpisyCzcionek replaces them before the window is
    // shown.
    bCzcionkaTytulu = soEtykieta(this, "bCzcionkaTytulu", QStringLiteral("(czcionka tytułu)"), [this] { bCzcionkaTytuluClick(); });
    bCzcionkaTekstu = soEtykieta(this, "bCzcionkaTekstu", QStringLiteral("(czcionka tekstu)"), [this] { bCzcionkaTekstuClick(); });
    bCzcionkaOpisu = soEtykieta(this, "bCzcionkaOpisu", QStringLiteral("(czcionka opisu)"), [this] { bCzcionkaOpisuClick(); });
    bKolorCzcionkiTytulu = soEtykieta(this, "bKolorCzcionkiTytulu", QStringLiteral("Kolor czcionki tytułu"),
                                      [this] { bKolorCzcionkiTytuluClick(); });
    for (TWoxLabel* l : {bCzcionkaTytulu, bCzcionkaTekstu, bCzcionkaOpisu, bKolorCzcionkiTytulu})
        czcionki->addWidget(l);
    QVBoxLayout* stronaLayout = strona(QStringLiteral("Strona"), uStrona);
    bMarginesy_Pion = soEtykieta(this, "bMarginesy_Pion", QStringLiteral("Marginesy dla druku w pionie"),
                                 [this] { bMarginesyPionClick(); });
    bMarginesy_Poziom = soEtykieta(this, "bMarginesy_Poziom", QStringLiteral("Marginesy dla druku w poziomie"),
                                   [this] { bMarginesyPoziomClick(); });
    stronaLayout->addWidget(bMarginesy_Pion);
    stronaLayout->addWidget(bMarginesy_Poziom);
    QVBoxLayout* logo = strona(QStringLiteral("Logo i tło"), uLogo);
    bPlikLogo = soEtykieta(this, "bPlikLogo", QStringLiteral("Plik logo"), [this] { bPlikLogoClick(); });
    pPlikPoddruku = soEtykieta(this, "pPlikPoddruku", QStringLiteral("Plik tła (poddruk strony)"), [this] { pPlikPoddrukuClick(); });
    cbPrzykladowa = new QCheckBox(QStringLiteral("pokaż grafikę przykładową"), this);
    // Checked from the start, but it has an effect only while it is visible, as the preview's
    // condition below requires.
    cbPrzykladowa->setChecked(true);
    logo->addWidget(bPlikLogo);
    logo->addWidget(pPlikPoddruku);
    logo->addWidget(cbPrzykladowa);

    auto* bar = new QHBoxLayout();
    bar->addStretch();
    bGotowe = new QPushButton(QStringLiteral("Zapisz zmiany"), left);
    bar->addWidget(bGotowe);
    leftLayout->addLayout(bar);

    sb = new QScrollArea(splitter);
    sb->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // isVisible() is also false when the box sits on a tab that is not current. The layout picture
    // therefore appears only while the logo tab is open, and only for styles for which
    // ustawWidocznosc shows the box.
    pb = new SoPodglad(Styl, [this] { return cbPrzykladowa->isVisible() && cbPrzykladowa->isEnabled() && cbPrzykladowa->isChecked(); },
                       sb);
    sb->setWidget(pb);
    splitter->addWidget(left);
    splitter->addWidget(sb);
    splitter->setStretchFactor(1, 1);

    // On show: the first tab, the labels, and for a factory style nothing that changes it.
    pc->setCurrentIndex(0);
    // Sets the real label captions for the first time; later calls come through Odswiez.
    OpisyCzcionek();
    // The grids enable themselves when filled: a factory style disables them afterwards.
    zbudujSiatki();
    const bool fabryczny = Styl->Fabryczny();
    if (fabryczny) {
        setWindowTitle(QStringLiteral("Styl fabryczny · bez możliwości zmiany"));
        // cbPrzykladowa is deliberately absent from this list: it changes only the preview, and a
        // factory style is the one kind for which it is shown.
        for (QWidget* w : std::initializer_list<QWidget*>{uStyl, uCzcionki, uStrona, uLogo, bCzcionkaTytulu, bCzcionkaTekstu,
                                                          bCzcionkaOpisu, bKolorCzcionkiTytulu, bMarginesy_Pion,
                                                          bMarginesy_Poziom, bPlikLogo, pPlikPoddruku})
            w->setEnabled(false);
    }
    bGotowe->setVisible(!fabryczny);
    ustawWidocznosc();
    connect(cbPrzykladowa, &QCheckBox::toggled, pb, qOverload<>(&QWidget::update));
    // Changing tabs can show or hide the check box and with it the layout picture, so the preview
    // has to be repainted although the style has not changed.
    connect(pc, &QTabWidget::currentChanged, pb, qOverload<>(&QWidget::update));
    // bGotoweClick stops by exception when the name is missing. soAkcja ends it here, accept() is
    // not reached and the window stays open for correction.
    connect(bGotowe, &QPushButton::clicked, this, [this] { soAkcja([this] { bGotoweClick(); }); });
    // Set last, so a change reported while the window is being built cannot call Odswiez on
    // controls that do not exist yet.
    styl_->OnZmiana = [this] { Odswiez(); };
}

// The callback holds this window's pointer and the style lives on, so it must be cleared here; a
// later change of the style would otherwise call into a destroyed window.
TeStyl::~TeStyl() { styl_->OnZmiana = nullptr; }

// Fills the four grids from scratch, each in the order clear, add, rebuild. Rows are tied to the
// style's properties by name in a string, so the compiler does not notice when a property is
// renamed.
void TeStyl::zbudujSiatki()
{
    TStyl* s = styl_;
    // The last argument of AddProp locks a row. Rows the user may edit follow the window's
    // read-only flag; rows that only describe a value, or whose value is set through a chooser
    // label, pass true.
    const bool flaga = readOnly_;
    uStyl->ClearItems();
    uStyl->AddNaglowek(QStringLiteral("STYL"));
    uStyl->AddProp(QStringLiteral("Nazwa stylu"), s, QStringLiteral("Nazwa"), pkString, flaga);
    uStyl->AddProp(QStringLiteral("Tylko dla firmy (NIP)"), s, QStringLiteral("NIP_Firmy"), pkString, flaga);
    uStyl->AddProp(QStringLiteral("Styl prawidłowy?"), s, QStringLiteral("OK"), pkBoolean, true);
    // The factory mark is the program's: a user who set it would lock his own style.
    uStyl->AddProp(QStringLiteral("- fabryczny"), s, QStringLiteral("Fabryczny"), pkBoolean, true);
    uStyl->AddProp(QStringLiteral("- dotyczy tylko czcionek"), s, QStringLiteral("TylkoCzcionki"), pkBoolean, flaga);
    uStyl->Rebuild();

    uStrona->ClearItems();
    uStrona->AddNaglowek(QStringLiteral("STRONA"));
    uStrona->AddProp(QStringLiteral("Marginesy druku"), s, QStringLiteral("Marginesy_pion"), pkString, true);
    uStrona->AddProp(QStringLiteral("Rozmiar netto"), s, QStringLiteral("Rozmiar_netto"), pkString, true);
    uStrona->AddProp(QStringLiteral("Marginesy druku w poziomie"), s, QStringLiteral("Marginesy_poziom"), pkString, true);
    uStrona->AddProp(QStringLiteral("Rozmiar netto w poziomie"), s, QStringLiteral("Rozmiar_poziom_netto"), pkString, true);
    uStrona->AddNaglowek(QStringLiteral("DZIURKACZ"));
    uStrona->AddProp(QStringLiteral("Dziurki dziurkacza"), s, QStringLiteral("DziurkiDziurkacza"), pkBoolean, flaga);
    uStrona->AddNaglowek(QStringLiteral("ZGINANIE"));
    uStrona->AddProp(QStringLiteral("Linie zginania"), s, QStringLiteral("LinieZginania"), pkBoolean, flaga);
    uStrona->AddNaglowek(QStringLiteral("LINIE"));
    uStrona->AddProp(QStringLiteral("Linie poziome mm"), s, QStringLiteral("Linie_poziome_mm"), pkCurrency, flaga);
    uStrona->AddProp(QStringLiteral("Linie pionowe mm"), s, QStringLiteral("Linie_pionowe_mm"), pkCurrency, flaga);
    uStrona->Rebuild();

    uCzcionki->ClearItems();
    uCzcionki->AddNaglowek(QStringLiteral("TYTUŁY"));
    // Locked in every mode: the font is a description made of several values, and the chooser
    // labels under the grid change those values.
    uCzcionki->AddProp(QStringLiteral("- czcionka"), s, QStringLiteral("opisCzcionki_Tytul"), pkString, true);
    uCzcionki->AddProp(QStringLiteral("- kolor czcionki"), s, QStringLiteral("opisKoloruCzcionki_Tytul"), pkString, true);
    uCzcionki->AddNaglowek(QStringLiteral("TEKSTY"));
    uCzcionki->AddProp(QStringLiteral("- czcionka"), s, QStringLiteral("opisCzcionki_Tekst"), pkString, true);
    uCzcionki->AddNaglowek(QStringLiteral("OPISY"));
    uCzcionki->AddProp(QStringLiteral("- czcionka"), s, QStringLiteral("opisCzcionki_Opis"), pkString, true);
    uCzcionki->Rebuild();

    uLogo->ClearItems();
    uLogo->AddNaglowek(QStringLiteral("LOGO GÓRNE"));
    uLogo->AddProp(QStringLiteral("- plik logo"), s, QStringLiteral("Logo_plik"), pkString, true);
    uLogo->AddProp(QStringLiteral("- centrowanie"), s, QStringLiteral("logo_Centrowanie"), pkBoolean, flaga);
    uLogo->AddProp(QStringLiteral("- skalowanie %"), s, QStringLiteral("logo_Skalowanie_Procent"), pkInteger, flaga);
    uLogo->AddProp(QStringLiteral("- rozciągnięte"), s, QStringLiteral("logo_Rozciagniete"), pkBoolean, flaga);
    uLogo->AddProp(QStringLiteral("- tylko na pierwszej stronie"), s, QStringLiteral("logo_tylkoNaPierwszejStronie"), pkBoolean, flaga);
    uLogo->AddNaglowek(QStringLiteral("TŁO STRONY - PODDRUK"));
    uLogo->AddProp(QStringLiteral("- plik tła"), s, QStringLiteral("Tlo_plik"), pkString, true);
    uLogo->AddProp(QStringLiteral("- tylko na pierwszej stronie"), s, QStringLiteral("Tlo_tylkoNaPierwszejStronie"), pkBoolean, flaga);
    uLogo->AddNaglowek(QStringLiteral("LOGO DOLNE"));
    uLogo->Rebuild();
}

// A fonts-only style has no page, margins or pictures to show; only a factory style offers its
// sample layout picture.
void TeStyl::ustawWidocznosc()
{
    // Evaluated again on every Odswiez, so ticking or clearing "dotyczy tylko czcionek" shows or
    // hides these controls at once.
    const bool strona = !styl_->TylkoCzcionki();
    for (QWidget* w : std::initializer_list<QWidget*>{uStrona, uLogo, bMarginesy_Pion, bMarginesy_Poziom, bPlikLogo, pPlikPoddruku})
        w->setVisible(strona);
    cbPrzykladowa->setVisible(strona && styl_->Fabryczny());
}

void TeStyl::OpisyCzcionek()
{
    // Only the title has a colour in the style, so only its description is given one. Likewise a
    // fixed false stands for a trait the style does not keep for that font, such as italic for the
    // title.
    const TColor kolor = soKolorTytulu(*styl_);
    const QString zmien = QStringLiteral("|Zmień");
    bCzcionkaTytulu->SetCaption(
        TeCzcionka::OpisCzcionki(soCzcionka(styl_->Czcionka_Tytul_Nazwa(), styl_->Czcionka_Tytul_Rozmiar(),
                                            styl_->Czcionka_Tytul_Pogrubiona(), false),
                                 kolor) +
        zmien);
    bCzcionkaTekstu->SetCaption(
        TeCzcionka::OpisCzcionki(soCzcionka(styl_->Czcionka_Tekst_Nazwa(), styl_->Czcionka_Tekst_Rozmiar(), false, false)) + zmien);
    bCzcionkaOpisu->SetCaption(TeCzcionka::OpisCzcionki(soCzcionka(styl_->Czcionka_Opis_Nazwa(), styl_->Czcionka_Opis_Rozmiar(),
                                                                   false, styl_->Czcionka_Opis_Kursywa())) +
                               zmien);
    bKolorCzcionkiTytulu->SetCaption(QStringLiteral("Kolor ") + styl_->opisKoloruCzcionki_Tytul() + zmien);
}

// The one refresh path, reached from grid edits, from the style's OnZmiana and directly from
// choosers. It may run more than once for a single change; it only rereads the style, so repeating
// it does no harm.
void TeStyl::Odswiez()
{
    // Values only: the rows stay, so a change made from inside a grid's own edit is safe.
    for (TwoxPropGrid* g : {uStyl, uCzcionki, uStrona, uLogo})
        g->RefreshTexts();
    OpisyCzcionek();
    ustawWidocznosc();
    // Only schedules a repaint, and Qt merges several requests into one. That repaint is also what
    // brings the thumbnail file up to date.
    pb->update();
}

// The cast relies on the constructor, the only place that assigns pb, always putting a SoPodglad
// there.
QImage TeStyl::ObrazPodgladu() { return static_cast<SoPodglad*>(pb)->Obraz(); }

void TeStyl::bMarginesyPionClick()
{
    styl_->UstawMarginesyPion(TeMarginesy::EdytujMarginesy(styl_->MarginesyPion()));
}

void TeStyl::bMarginesyPoziomClick()
{
    styl_->UstawMarginesyPoziom(TeMarginesy::EdytujMarginesy(styl_->MarginesyPoziom()));
}

void TeStyl::bCzcionkaTytuluClick()
{
    TCzcionka c{true, styl_->Czcionka_Tytul_Nazwa(), styl_->Czcionka_Tytul_Rozmiar(), styl_->Czcionka_Tytul_Pogrubiona(), false};
    // 9 and 24 are the size limits in points and the middle 1 offers bold; the text font passes 0
    // for neither trait and the description font 2 for italic. A result without Ok leaves the
    // style untouched.
    c = TeCzcionka::Wybierz(c, 9, 1, 24);
    if (!c.Ok)
        return;
    styl_->SetCzcionka_Tytul_Nazwa(c.Nazwa);
    styl_->SetCzcionka_Tytul_Rozmiar(c.Rozmiar);
    styl_->SetCzcionka_Tytul_Pogrubiona(c.Pogrubiona);
    Odswiez();
}

void TeStyl::bCzcionkaTekstuClick()
{
    TCzcionka c{true, styl_->Czcionka_Tekst_Nazwa(), styl_->Czcionka_Tekst_Rozmiar(), false, false};
    // Only name and size are written back below, since the text font has no bold or italic setting
    // in the style.
    c = TeCzcionka::Wybierz(c, 8, 0, 12);
    if (!c.Ok)
        return;
    styl_->SetCzcionka_Tekst_Nazwa(c.Nazwa);
    styl_->SetCzcionka_Tekst_Rozmiar(c.Rozmiar);
    Odswiez();
}

void TeStyl::bCzcionkaOpisuClick()
{
    TCzcionka c{true, styl_->Czcionka_Opis_Nazwa(), styl_->Czcionka_Opis_Rozmiar(), false, styl_->Czcionka_Opis_Kursywa()};
    // Italic is the one trait offered here, so Pogrubiona in the result is ignored.
    c = TeCzcionka::Wybierz(c, 8, 2, 12);
    if (!c.Ok)
        return;
    styl_->SetCzcionka_Opis_Nazwa(c.Nazwa);
    styl_->SetCzcionka_Opis_Rozmiar(c.Rozmiar);
    styl_->SetCzcionka_Opis_Kursywa(c.Kursywa);
    Odswiez();
}

void TeStyl::bKolorCzcionkiTytuluClick()
{
    const TRAL ral = WybierzRAL(true, -1);
    // Stored as upper-case text in the form #RRGGBB: a colour that QColor names #cb3f1a is kept as
    // #CB3F1A. The preview and the list parse this text back with QColor.
    styl_->SetCzcionka_Tytul_Kolor(ToQColor(ral.Kolor).name().toUpper());
    // The changed mark is set by hand here, as it is for a chosen logo file.
    styl_->Zmieniony = true;
    Odswiez();
}

void TeStyl::wybierzPlik(bool logo)
{
    const QString start = (styl_->Plik.isEmpty() ? QString() : QFileInfo(styl_->Plik).absolutePath() + QLatin1Char('/')) +
                          QStringLiteral("*.png");
    QString wybrany;
    OpenFileDialog(logo ? QStringLiteral("Plik logo") : QStringLiteral("Plik tła (poddruk strony)"), start,
                   QStringLiteral("Pliki obrazków JPG, GIF, PNG|*.jpg;*.jpeg;*.gif;*.png|Pliki obrazów JPEG|*.jpg;*.jpeg|"
                                  "Pliki PNG|*.png|Pliki GIF|*.gif"),
                   wybrany);
    if (logo) {
        // The logo's own setter leaves the changed mark alone; a chosen file is a change.
        styl_->SetLogo_plik(wybrany);
        styl_->Zmieniony = true;
        Odswiez();
    } else {
        styl_->SetTlo_plik(wybrany);
    }
}

void TeStyl::bPlikLogoClick() { wybierzPlik(true); }
void TeStyl::pPlikPoddrukuClick() { wybierzPlik(false); }

void TeStyl::bGotoweClick()
{
    // A name made of spaces counts as missing. The message call leaves by exception, so neither
    // Commit nor accept runs.
    if (styl_->Nazwa().trimmed().isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Styl musi mieć nazwę!")});
    // Saving comes before closing: if Commit throws, the window stays open and Pokaz does not
    // report success.
    styl_->Commit();
    accept();
}

bool TeStyl::Pokaz(TStyl* Styl, bool ReadOnly)
{
    // Has to come before the window is built, because the constructor uses the style straight
    // away.
    if (!Styl)
        MsgErrorAbortJoin({QStringLiteral("Nie wskazano stylu. Nie mogę wyświetlić szczegółów!")});
    // A local object: when the modal loop ends, its destructor releases the style's OnZmiana
    // before the caller goes on.
    TeStyl okno(Styl, ReadOnly);
    return okno.exec() == QDialog::Accepted;
}

TeStyle::TeStyle(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Style wydruków"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout();
    auto* bNowy = new QPushButton(QStringLiteral("Nowy na podstawie wybranego"), this);
    auto* bZmien = new QPushButton(QStringLiteral("Edytuj"), this);
    auto* bStandardowe = new QPushButton(QStringLiteral("Utwórz standardowe"), this);
    auto* bUsun = new QPushButton(QStringLiteral("Usuń"), this);
    bar->addWidget(bNowy);
    bar->addWidget(bZmien);
    bar->addStretch();
    bar->addWidget(bStandardowe);
    bar->addWidget(bUsun);
    layout->addLayout(bar);
    // the grid panel over the list: its table print, the table window and the list's menu
    panelGrida = TWoxPanelGrida::WeWlasnymWierszu(this, layout);
    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetNazwaTabeli(QStringLiteral("Style wydruków"));
    {
        const QStringList naglowki = NaglowkiListyStylow();
        const QList<int> szerokosci = SzerokosciListyStylow();
        sg->SetColCount(int(naglowki.size()));
        sg->SetColumnHeaders(naglowki);
        // Stops at the shorter of the two lists, so a heading without a width keeps the grid's
        // default and a surplus width is ignored.
        for (int c = 0; c < szerokosci.size() && c < naglowki.size(); ++c)
            sg->SetColWidth(c, szerokosci[c]);
    }
    // the "kolor" cell shows the title font's colour
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int kol, bool sel, QColor& tlo, QColor&, bool&, QFont&) {
        // Column 14 must agree with the column that Odswiez leaves without text. A selected row is
        // skipped so that its highlight stays visible, and colour text that cannot be parsed
        // leaves the normal background.
        if (auto* st = dynamic_cast<TStyl*>(obj); st && kol == 14 && !sel) {
            const QColor kolor(st->Czcionka_Tytul_Kolor());
            if (kolor.isValid())
                tlo = kolor;
        }
    };
    sg->Loaded();
    layout->addWidget(sg, 1);
    // Shared by the button and the double click. The refresh stands outside soAkcja, so the row is
    // redrawn whether or not the window was closed with saving.
    auto edytuj = [this] {
        soAkcja([this] { TeStyl::Pokaz(WybranyStyl(), false); });
        Odswiez();
    };
    connect(bZmien, &QPushButton::clicked, this, edytuj);
    sg->OnDblClick = [edytuj](TwoxGrid*) { edytuj(); };
    connect(bUsun, &QPushButton::clicked, this, [this] {
        soAkcja([this] {
            // Never null: with no current row WybranyStyl leaves by exception, soAkcja ends the
            // action and the question is not asked.
            TStyl* s = WybranyStyl();
            const QString drugi = s->Fabryczny()
                                      ? QStringLiteral("To jest styl fabryczny. Zostanie przywrócony przy kolejnej instalacji aplikacji.")
                                      : QStringLiteral("To jest Twój własny styl. Na pewno chcesz usunąć plik stylu?");
            if (MsgAskJoin({QString(QStringLiteral("Czy usunąć styl '") + s->Nazwa() + QStringLiteral("' ?")), QStringLiteral("\r\n"), drugi}))
                s->Usun();
        });
        Odswiez();
    });
    connect(bStandardowe, &QPushButton::clicked, this, [this] {
        soAkcja([this] {
            if (!MsgAskJoin({QStringLiteral("Czy utworzyć style standardowe?"), QStringLiteral("\r\n"),
                             QStringLiteral("Dodam tylko te style, których brakuje na liście. Żadne style nie zostaną usunięte.")}))
                return;
            UtworzStyleStandardowe();
            // Inside the action, unlike in the other handlers, so a refused question leaves the
            // list as it is.
            Odswiez();
        });
    });
    connect(bNowy, &QPushButton::clicked, this, [this] {
        soAkcja([this] {
            TStyl* s = WybranyStyl();
            // The proposed name joins the chosen style's name, the company's NIP and today's date,
            // which helps to keep it apart from the original's name. The NIP is empty when it
            // could not be read.
            const QString dzis = DateTimeText(0, QDateTimeToDateTime(platform::Clock::now()));
            const QString nip = soNIPFirmy();
            TwoxFlexInputBoxResult r;
            woxInputBox(QStringLiteral("Nowy styl"), QStringLiteral("Nazwa stylu"), JoinScalarValues({s->Nazwa(), nip, dzis}),
                        QStringLiteral("Tylko dla firmy o numerze NIP... (puste - dla wszystkich)"), nip, QString(),
                        QString(), QString(), 0, QString(), Currency(), QString(), false, QString(), false, QString(), false, r);
            if (!r.ok)
                return;
            // text1 is the name and text2 the NIP, in the order of the input box's fields; an
            // empty NIP makes the style available to all companies.
            s->NowyNaPodstawie(r.text1, r.text2);
        });
        Odswiez();
    });
    // The popup menu repeats the bar's actions over the list.
    pm = new QMenu(this);
    // The menu entries click the buttons instead of repeating their handlers, so both ways behave
    // alike. A button that gets disabled also silences its menu entry, because click() does
    // nothing then.
    connect(pm->addAction(QStringLiteral("Nowy styl na bazie wybranego")), &QAction::triggered, bNowy, &QPushButton::click);
    pm->addSeparator();
    connect(pm->addAction(QStringLiteral("Edytuj styl")), &QAction::triggered, bZmien, &QPushButton::click);
    connect(pm->addAction(QStringLiteral("Usuń")), &QAction::triggered, bUsun, &QPushButton::click);
    pm->addSeparator();
    connect(pm->addAction(QStringLiteral("Utwórz standardowe style")), &QAction::triggered, bStandardowe, &QPushButton::click);
    sg->PopupMenu = pm;
    panelGrida->SetLabelTypeSet({ltWykaz, ltTabela, ltWiecej});
    panelGrida->SetGrid(sg);
    panelGrida->SetMenu(pm);
    panelGrida->Loaded();
    // Must precede Odswiez, which shows only what ListaStylow already holds.
    WczytajStyleRaz(CzcionkiInstalatora());
    Odswiez();
}

// Defined here rather than in the header because lista_ is a unique_ptr to a class the header only
// declares; deleting it needs the full type.
TeStyle::~TeStyle() = default;

void TeStyle::Odswiez()
{
    // A new list is built beside the old one, which stays alive in lista_ until the grid has been
    // refilled.
    auto lista = std::make_unique<TwoxTempList>();
    // false means the list does not own the style, so dropping the list later leaves the styles
    // alive.
    for (TStyl* st : ListaStylow())
        lista->DodajObiekt(st, false);
    WypelnijTabele(sg, lista.get(), 0, false, [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
        auto* st = dynamic_cast<TStyl*>(obj);
        if (!st)
            return;
        const QStringList komorki = WierszListyStylow(*st);
        // Cell k goes to column k + 1, so komorki[0] lands in column 1 and column 0 is not written
        // here. komorki[13] would be column 14 and is skipped, as its colour is painted by
        // OnGetCellColor3.
        for (int k = 0; k < komorki.size(); ++k) {
            const int kol = k + 1;
            if (kol == 14)
                continue;   // the colour is the cell's background
            g->PutText(row, kol, komorki[k]);
        }
        // font sizes sort as numbers and add up to nothing
        g->PutNumber(row, 10, Currency::fromInt(st->Czcionka_Tytul_Rozmiar()));
        // These number cells replace the text the loop has just put in the same columns, so they
        // must come after it.
        g->PutNumber(row, 11, Currency::fromInt(st->Czcionka_Tekst_Rozmiar()));
        g->PutNumber(row, 12, Currency::fromInt(st->Czcionka_Opis_Rozmiar()));
    });
    // Done last: assigning destroys the previous list, which the grid's old rows may still have
    // referred to until the refill above.
    lista_ = std::move(lista);
}

TStyl* TeStyle::WybranyStyl() const
{
    // With no current object the cast gives null just as it does for an object of another type, so
    // both end in the same error. Callers may use the result without a check, but should call this
    // inside soAkcja.
    auto* st = dynamic_cast<TStyl*>(sg->CurrentObject());
    if (!st)
        MsgErrorAbortJoin({QStringLiteral("Nie wybrano żadnego stylu!")});
    return st;
}
