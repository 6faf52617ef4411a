/*
 * Fits, zooms, lightens and smooths pictures, and shows one picture or a list of them in a modal
 * window. Fitting scales and zoom are whole numbers of 1/10000, worked out by free functions that
 * the window calls. The window keeps file names and loaded pictures in two lists with matching
 * indexes. Painting draws the picture roughly at its current rectangle and, when smoothing is on,
 * queues a worker thread for a sharper copy. The result returns as an event in the window's own
 * thread, where a further paint uses it. A change of picture, zoom, position or size drops the
 * smoothed copy and starts that round again.
 */
#include "printing/ui/Obrazek.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxReg.h"
#include "core/woxTypes.h"
#include "core/woxJednostki.h"
#include "ui/woxAlign.h"
#include "ui/woxResample.h"

#include <QApplication>
#include <QDateTime>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>
#include <memory>

namespace {

constexpr qint64 obrazekJeden = 10000;   // Currency units of 1.0

// Rounds halves up without floating point: 5/2 gives (10 + 2) / 4 = 3, and 7/3 gives (14 + 3) / 6
// = 2. The denominator must be positive, so callers that divide by a picture's side test it first.
qint64 obrazekPolowyWGore(qint64 num, qint64 den)
{
    // floor(num / den + 1/2) for non-negative values
    return (2 * num + den) / (2 * den);
}

// The settings name under which the smoothing switch is read when the window is built and written
// when it is destroyed; changing the text loses the user's stored choice.
const QString obrazekOpcja = QStringLiteral("OBrazek-Zmiękczaj");

// The list's items: a picture stretched over the list's width at its proportions, a file
// without a picture by its icon with its name under it, a missing file by its name.
class ObrazekDelegatListy : public QStyledItemDelegate {
public:
    ObrazekDelegatListy(QListWidget* lista, const QStringList& pliki, const QList<QImage>& obrazy)
        : QStyledItemDelegate(lista), lista_(lista), pliki_(pliki), obrazy_(obrazy)
    {
    }
    // The height follows the list's current width, so the answer changes when the list is resized
    // or a scroll bar takes part of the viewport.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const int w = lista_->viewport()->width();
        const int i = index.row();
        // A row beyond the pictures counts as one without a picture, so the item still gets a
        // height for its text.
        const QImage obraz = i < obrazy_.size() ? obrazy_[i] : QImage();
        return QSize(w, WysokoscPozycjiListy(w, obraz, i < pliki_.size() && QFileInfo(pliki_[i]).isFile()));
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int i = index.row();
        const QRect r = option.rect;
        // Filling the whole item does not distort the picture, because sizeHint gave the item the
        // picture's own proportions.
        if (i < obrazy_.size() && !obrazy_[i].isNull()) {
            p->drawImage(r, obrazy_[i]);
        } else {
            const QString plik = i < pliki_.size() ? pliki_[i] : QString();
            int y = r.top();
            if (QFileInfo(plik).isFile()) {
                QFileIconProvider ikony;
                p->drawPixmap(r.left(), r.top(), ikony.icon(QFileInfo(plik)).pixmap(32, 32));
                // The name moves under the 32 pixel icon; icon and text line together make the 64
                // pixels reserved for an existing file.
                y += 32;
            }
            p->setPen(option.palette.color(QPalette::Text));
            p->drawText(QRect(r.left(), y, r.width(), 32), Qt::AlignLeft | Qt::AlignVCenter, QFileInfo(plik).fileName());
        }
        // Drawn last so that the picture does not cover it, and pulled in by a pixel so that the
        // two pixel pen stays inside the item.
        if (option.state & QStyle::State_Selected) {
            p->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
            p->drawRect(r.adjusted(1, 1, -1, -1));
        }
    }

private:
    QListWidget* lista_;
    // References to the window's own lists, not copies: when Ustaw refills them the delegate sees
    // the new content without being replaced. Both lists must exist as long as items are measured
    // or painted.
    const QStringList& pliki_;
    const QList<QImage>& obrazy_;
};

} // namespace

// Example: a list 180 wide and a picture of 400 × 300 give 180 * 300 / 400 = 135. Without a
// picture the height is 64 for an icon over a name, or 32 for the name alone.
int WysokoscPozycjiListy(int SzerokoscListy, const QImage& Obraz, bool PlikIstnieje)
{
    if (!Obraz.isNull() && Obraz.width() > 0 && SzerokoscListy > 0)
        return int(obrazekPolowyWGore(qint64(SzerokoscListy) * Obraz.height(), Obraz.width()));
    return PlikIstnieje ? 64 : 32;
}

// Resizes the label to its picture scaled for a box of Szerokosc × Wysokosc. A 600 × 300 picture
// in a 300 × 200 box has scales 5000 and 6667; the smaller one wins and gives 300 × 150, which
// Centruj places at (0, 25). A label without a picture is left untouched.
void DopasujObraz(QLabel* Obraz, int Szerokosc, int Wysokosc, bool Centruj, bool Pokryj, bool Powiekszaj)
{
    if (!Obraz)
        return;
    const QPixmap obraz = Obraz->pixmap();
    if (obraz.isNull() || obraz.width() == 0 || obraz.height() == 0)
        return;
    TAlign uklad = GetAlign(Obraz);
    // A label that fills its parent is undocked first and then treated as free, so that both of
    // its sides can follow the scale.
    if (uklad == alClient) {
        SetAlign(Obraz, alNone);
        uklad = alNone;
    }
    Obraz->setScaledContents(true);
    // the picture's own size first, as a control that sizes itself to its picture
    Obraz->resize(obraz.size());
    // scales in 1/10000, rounded to four decimals
    const qint64 sx = obrazekPolowyWGore(qint64(qMax(0, Szerokosc)) * obrazekJeden, obraz.width());
    const qint64 sy = obrazekPolowyWGore(qint64(qMax(0, Wysokosc)) * obrazekJeden, obraz.height());
    // The larger scale covers the box and may stick out of it, the smaller one fits inside. Pokryj
    // counts only together with Powiekszaj; alone it changes nothing.
    const qint64 skala = Powiekszaj && Pokryj ? qMax(sx, sy) : qMin(sx, sy);
    // The picture is smaller than the box and may not grow, so it keeps its own size set above.
    if (skala > obrazekJeden && !Powiekszaj)
        return;
    // A docked label keeps its length along the docked side; only the other dimension is taken
    // from the scale.
    const bool poziomy = uklad == alTop || uklad == alBottom;
    const bool pionowy = uklad == alLeft || uklad == alRight;
    int w = Obraz->width(), h = Obraz->height();
    if (!poziomy)
        w = int(obrazekPolowyWGore(qint64(obraz.width()) * skala, obrazekJeden));
    if (!pionowy)
        h = int(obrazekPolowyWGore(qint64(obraz.height()) * skala, obrazekJeden));
    Obraz->resize(w, h);
    if (Centruj)
        Obraz->move((Szerokosc - w) / 2, (Wysokosc - h) / 2);
    // a picture that fits along the docked side is shown as it is, not stretched over it
    if ((poziomy && obraz.width() <= Obraz->width()) || (pionowy && obraz.height() <= Obraz->height()))
        Obraz->setScaledContents(false);
}

// Loads the file into the label and fits it there; a missing, empty or unreadable one leaves the
// label hidden and cleared.
void PokazObrazekWImage(const QString& Plik, QLabel* Obraz, bool Centruj)
{
    if (!Obraz)
        return;
    bool widoczny = !Plik.isEmpty() && QFileInfo(Plik).isFile();
    if (widoczny) {
        QPixmap obraz;
        widoczny = obraz.load(Plik) && !obraz.isNull();
        if (widoczny) {
            // The box for centring is the label's size before it gets the picture, because
            // DopasujObraz resizes the label.
            const QSize wlasny = Obraz->size();
            Obraz->setPixmap(obraz);
            if (Centruj) {
                DopasujObraz(Obraz, wlasny.width(), wlasny.height(), true, false, false);
            } else {
                QWidget* rodzic = Obraz->parentWidget();
                const QSize r = rodzic ? rodzic->contentsRect().size() : wlasny;
                const TAlign uklad = GetAlign(Obraz);
                // Enlarging is allowed just for a docked label whose picture is shorter than the
                // parent along the docked side; in the other cases the picture can only shrink.
                const bool mniejszy = (uklad == alTop || uklad == alBottom) ? obraz.width() < r.width()
                                      : (uklad == alLeft || uklad == alRight) ? obraz.height() < r.height()
                                                                              : false;
                DopasujObraz(Obraz, r.width(), r.height(), false, false, mniejszy);
            }
        }
    }
    Obraz->setVisible(widoczny);
    if (!widoczny)
        Obraz->clear();
}

// One step is a factor of 1.2 rounded to one decimal: 1.0 is 10000 units, 120000 / 10000 = 12,
// times 1000 gives 12000, that is 1.2. A zoom already above 10 is returned unchanged.
Currency PowiekszZoom(Currency Zoom)
{
    if (Zoom.units() > 10 * obrazekJeden)
        return Zoom;
    return Currency::fromUnits(obrazekPolowyWGore(Zoom.units() * 12, 10 * 1000) * 1000);
}

// Divides by 1.2 and rounds to one decimal: 10000 units give 100000 / 12000, rounded to 8, so 0.8.
// Because of the rounding, a step in and a step out need not cancel: 1.4 is reached from 1.2, but
// leads back through 11.67 to 1.2, while 0.8 leads up to 1.0.
Currency PomniejszZoom(Currency Zoom)
{
    if (Zoom.units() < obrazekJeden / 10)
        return Zoom;
    return Currency::fromUnits(obrazekPolowyWGore(Zoom.units() * 10, 12 * 1000) * 1000);
}

// The scale at which the whole picture fits the window, never above 1.0, so small pictures are not
// enlarged. A window of 800 × 600 and a picture of 1600 × 900 give 5000 and 6666, hence 0.5. The
// division cuts off instead of rounding, which keeps the scaled picture from exceeding the window.
Currency SkalaDopasowania(const QSize& Okno, const QSize& Obraz)
{
    if (Obraz.width() <= 0 || Obraz.height() <= 0)
        return Currency();
    const qint64 sx = qint64(Okno.width()) * obrazekJeden / Obraz.width();
    const qint64 sy = qint64(Okno.height()) * obrazekJeden / Obraz.height();
    return Currency::fromUnits(qMin(qMin(sx, sy), obrazekJeden));
}

// Zoom multiplies the fitting scale, not the picture's own size, so 100% means fitted. With 800 ×
// 600, 1600 × 900 and zoom 1.2 the scale is 5000 * 12000 / 10000 = 6000, the size 960 × 540 and
// the corner (-80, 30) before the shift. A corner outside the window is normal when zoomed in.
QRect ProstokatObrazu(const QSize& Okno, const QSize& Obraz, Currency Zoom, const QPoint& Przesuniecie)
{
    qint64 scale = SkalaDopasowania(Okno, Obraz).units();
    // Zero zoom means none was given and leaves the fitting scale as it is.
    if (Zoom.units() != 0)
        scale = scale * Zoom.units() / obrazekJeden;
    const int w = int(obrazekPolowyWGore(qint64(Obraz.width()) * scale, obrazekJeden));
    const int h = int(obrazekPolowyWGore(qint64(Obraz.height()) * scale, obrazekJeden));
    const int x = (Okno.width() - w) / 2;
    const int y = (Okno.height() - h) / 2;
    return QRect(x + Przesuniecie.x(), y + Przesuniecie.y(), w, h);
}

double WagaMitchella(double X) { return MitchellFilter(X); }

// The result is 32-bit without transparency, a format that Rozjasnij can change in place without
// converting.
QImage PrzeskalujMitchell(const QImage& Obraz, const QSize& Rozmiar)
{
    return ResampleBitmap(Obraz, Rozmiar, MitchellFilter, 3).convertToFormat(QImage::Format_RGB32);
}

// Adds the shift to red, green and blue and leaves alpha alone. Values stop at 0 and 255 (250 + 20
// gives 255), so a lightening cannot be undone by the opposite shift; start from an unchanged
// picture instead.
void Rozjasnij(QImage& Obraz, int Przesuniecie)
{
    if (Przesuniecie == 0 || Obraz.isNull())
        return;
    // The loop reads each line as 32-bit pixels, so other formats have to be converted before it.
    if (Obraz.format() != QImage::Format_RGB32 && Obraz.format() != QImage::Format_ARGB32)
        Obraz = Obraz.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < Obraz.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(Obraz.scanLine(y));
        for (int x = 0; x < Obraz.width(); ++x) {
            const QRgb c = line[x];
            line[x] = qRgba(qBound(0, qRed(c) + Przesuniecie, 255), qBound(0, qGreen(c) + Przesuniecie, 255),
                            qBound(0, qBlue(c) + Przesuniecie, 255), qAlpha(c));
        }
    }
}

// Brings Obrazy up to the length of Lista and loads the entry Indeks, or all of them for -1.
// Entries that already hold a picture are skipped, so repeated calls load just what is absent. A
// file that cannot be loaded leaves an empty picture in its place, which keeps the indexes of both
// lists equal.
void WczytajObrazy(const QStringList& Lista, QList<QImage>& Obrazy, int Indeks, const QString& Folder)
{
    while (Obrazy.size() < Lista.size())
        Obrazy << QImage();
    for (int i = 0; i < Lista.size(); ++i) {
        if ((Indeks != -1 && i != Indeks) || !Obrazy[i].isNull())
            continue;
        QString file = Lista[i];
        // A file not found at its own path is looked for under the same name in Folder.
        if (!QFileInfo(file).isFile() && !Folder.isEmpty()) {
            const QString other = QFileInfo(Folder + QLatin1Char('/') + QFileInfo(file).fileName()).absoluteFilePath();
            if (QFileInfo(other).isFile())
                file = other;
        }
        const QString suffix = QFileInfo(file).suffix().toLower();
        if (suffix != QLatin1String("jpg") && suffix != QLatin1String("jpeg") && suffix != QLatin1String("bmp") && suffix != QLatin1String("png"))
            continue;
        Obrazy[i].load(file);
    }
}

// ---- The window ----

TeObrazek::TeObrazek(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("eObrazek"));
    setWindowTitle(QStringLiteral("Pokaż obrazek"));
    setWindowFlag(Qt::FramelessWindowHint, true);
    resize(1170, 630);
    setStyleSheet(QStringLiteral("TeObrazek { background: black; }"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    auto* top = new QWidget(this);
    top->setStyleSheet(QStringLiteral("background: white;"));
    auto* tl = new QHBoxLayout(top);
    lbInfo = new QLabel(QStringLiteral("Dzień dobry."), top);
    lbZoom = new QLabel(QStringLiteral("100%"), top);
    tl->addWidget(lbInfo, 1);
    tl->addWidget(lbZoom);
    lay->addWidget(top);
    auto* body = new QHBoxLayout;
    obszar = new QWidget(this);
    // maluj fills the whole area itself, so Qt need not erase it first, which would flicker.
    obszar->setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves would arrive only with a button held and the magnifier could not
    // follow the cursor.
    obszar->setMouseTracking(true);
    obszar->installEventFilter(this);
    body->addWidget(obszar, 1);
    pLista = new QWidget(this);
    auto* ll = new QVBoxLayout(pLista);
    ll->setContentsMargins(6, 6, 6, 6);
    lb = new QListWidget(pLista);
    lb->setObjectName(QStringLiteral("lb"));
    lb->setCursor(Qt::PointingHandCursor);
    lb->setUniformItemSizes(false);
    lb->setResizeMode(QListView::Adjust);
    lb->setItemDelegate(new ObrazekDelegatListy(lb, lista_, obrazy_));
    ll->addWidget(lb);
    pLista->setFixedWidth(200);
    body->addWidget(pLista);
    lay->addLayout(body, 1);
    // pokaz sets biezacy_ before it selects the row, so the signal caused by that selection stops
    // at the last condition instead of calling pokaz again.
    connect(lb, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row < obrazy_.size() && !obrazy_[row].isNull() && row != biezacy_)
            pokaz(row);
    });

    pm = new QMenu(this);
    aLista = pm->addAction(QStringLiteral("Pokaż listę obrazów"));
    aLista->setCheckable(true);
    aLista->setChecked(true);
    connect(aLista, &QAction::toggled, this, [this](bool on) { pLista->setVisible(on && lista_.size() > 1); });
    pm->addAction(QStringLiteral("100%"), QKeySequence(Qt::Key_Home), this, [this] { Zoom100(); });
    pm->addAction(QStringLiteral("Powiększ"), QKeySequence(Qt::KeypadModifier | Qt::Key_Plus), this, [this] { Powieksz(); });
    pm->addAction(QStringLiteral("Pomniejsz"), QKeySequence(Qt::KeypadModifier | Qt::Key_Minus), this, [this] { Pomniejsz(); });
    QAction* aZmiekczaj = pm->addAction(QStringLiteral("Zmiękczaj"), QKeySequence(Qt::Key_F5));
    aZmiekczaj->setCheckable(true);
    pm->addAction(QStringLiteral("Jaśniej"), QKeySequence(Qt::Key_F6), this, [this] { Jasniej(20); });
    pm->addAction(QStringLiteral("Ciemniej"), QKeySequence(Qt::Key_F7), this, [this] { Jasniej(-20); });
    QAction* aNegatyw = pm->addAction(QStringLiteral("Negatyw"), QKeySequence(Qt::Key_F8));
    aNegatyw->setCheckable(true);
    QAction* aLupa = pm->addAction(QStringLiteral("Lupa"));
    aLupa->setCheckable(true);
    aPelnyEkran = pm->addAction(QStringLiteral("Pełny ekran"), QKeySequence(Qt::Key_F11), this, [this] { pelnyEkran(); });
    aPelnyEkran->setCheckable(true);
    pm->addAction(QStringLiteral("Następny"), QKeySequence(Qt::Key_Left), this, [this] { Nastepny(); });
    pm->addAction(QStringLiteral("Poprzedni"), QKeySequence(Qt::Key_Right), this, [this] { Poprzedni(); });
    pm->addAction(QStringLiteral("Zamknij"), QKeySequence(Qt::Key_Escape), this, [this] { reject(); });
    // Attaching the actions to the window as well makes their shortcuts work while the menu is
    // closed.
    addActions(pm->actions());
    connect(aNegatyw, &QAction::toggled, this, [this](bool on) { Negatyw = on; obszar->update(); });
    connect(aLupa, &QAction::toggled, this, [this](bool on) { Lupa = on; obszar->update(); });
    // The stored value is set before the signal is connected, so restoring it does not run the
    // handler.
    Zmiekczaj = CzytajOpcjeTakNie(obrazekOpcja, true);
    aZmiekczaj->setChecked(Zmiekczaj);
    connect(aZmiekczaj, &QAction::toggled, this, [this](bool on) {
        Zmiekczaj = on;
        wygladzony_ = false;
        obszar->update();
    });
    connect(pm, &QMenu::aboutToShow, this, [this] { menuPrzedPokazaniem(); });
    lbInfo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lbInfo, &QLabel::customContextMenuRequested, this, [this] { pm->popup(QCursor::pos()); });
    lbInfo->installEventFilter(this);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this] { pm->popup(QCursor::pos()); });
}

// Raising the job number makes any pending result outdated, and the thread must have ended before
// its object is deleted.
TeObrazek::~TeObrazek()
{
    ZapiszOpcjeTakNie(obrazekOpcja, Zmiekczaj);
    ++zadanie_;
    if (watek_) {
        watek_->wait();
        delete watek_.data();
    }
}

// Obraz, when given, is shown instead of the list's entry and Indeks then serves for the caption
// and for moving through the list; otherwise the entry Indeks is shown, or the first when Indeks
// is out of range.
void TeObrazek::Ustaw(const QImage& Obraz, const QStringList& Lista, int Indeks)
{
    lista_ = Lista;
    // WczytajObrazy skips entries that hold a picture, so the old ones must go or they would stay
    // under the new names.
    obrazy_.clear();
    WczytajObrazy(lista_, obrazy_, -1, QString());
    lb->clear();
    // the items draw themselves (the list's delegate): each holds its file's name only
    for (int i = 0; i < lista_.size(); ++i)
        new QListWidgetItem(QFileInfo(lista_[i]).fileName(), lb);
    pLista->setVisible(lista_.size() > 1);
    if (!Obraz.isNull()) {
        obraz_ = Obraz;
        biezacy_ = Indeks;
        odswiez();
    } else {
        pokaz(Indeks >= 0 && Indeks < obrazy_.size() ? Indeks : 0);
    }
}

// Shows an entry of the list from the centre, with the zoom kept; an index out of range or an
// entry without a picture changes nothing.
void TeObrazek::pokaz(int index)
{
    if (index < 0 || index >= obrazy_.size() || obrazy_[index].isNull())
        return;
    biezacy_ = index;
    obraz_ = obrazy_[index];
    pan_ = QPoint();
    lb->setCurrentRow(index);
    odswiez();
}

void TeObrazek::odswiez()
{
    wygladzony_ = false;
    // size in megapixels (two decimals, a decimal comma), the file's time and how long ago it
    // was, and the place in the list; the non-empty ones joined
    QStringList info;
    info << QString::number(double(obraz_.width()) * obraz_.height() / 1048576.0, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','))
                + QStringLiteral(" Mpx — ") + QString::number(obraz_.width()) + QStringLiteral("×") + QString::number(obraz_.height());
    if (biezacy_ >= 0 && biezacy_ < lista_.size() && QFileInfo(lista_[biezacy_]).isFile()) {
        const TDateTime t = QDateTimeToDateTime(QFileInfo(lista_[biezacy_]).lastModified());
        info << DateTimeText(1, t) + QStringLiteral("\r\n") + ElapsedText(1, t);
    }
    if (!lista_.isEmpty() && biezacy_ >= 0 && biezacy_ < lista_.size())
        info << QString::number(biezacy_ + 1) + QStringLiteral(" z ") + QString::number(lista_.size());
    info.removeAll(QString());
    lbInfo->setText(info.join(QStringLiteral(" — ")));
    lbZoom->setText(ZoomTekst());
    obszar->update();
}

void TeObrazek::menuPrzedPokazaniem()
{
    aLista->setVisible(lista_.size() > 1);
    // The tick is only brought in line with the list here; unblocked, the change would run the
    // handler that shows or hides it.
    const QSignalBlocker cisza(aLista);
    aLista->setChecked(pLista->isVisible());
    aPelnyEkran->setChecked(isMaximized());
}

// The bounds are saved before maximizing and put back on the next call.
void TeObrazek::pelnyEkran()
{
    if (isMaximized() && zapisaneGranice_.isValid()) {
        showNormal();
        setGeometry(zapisaneGranice_);
    } else {
        zapisaneGranice_ = geometry();
        showMaximized();
    }
    obszar->update();
}

// 10000 units are 100%, so dividing by 100 gives the per cent directly: 12000 gives 120%.
QString TeObrazek::ZoomTekst() const { return QString::number(zoom_.units() / 100) + QLatin1Char('%'); }

void TeObrazek::Powieksz()
{
    zoom_ = PowiekszZoom(zoom_);
    odswiez();
}

void TeObrazek::Pomniejsz()
{
    zoom_ = PomniejszZoom(zoom_);
    odswiez();
}

void TeObrazek::Zoom100()
{
    zoom_ = Currency::fromInt(1);
    odswiez();
}

// Krok adds to the total shift, and the total is applied to a freshly smoothed picture. Applying
// steps one on another would lose detail at the limits of 0 and 255.
void TeObrazek::Jasniej(int Krok)
{
    jasnosc_ += Krok;
    wygladz();
    // The new smoothed picture must have arrived before it is lightened, or its later arrival
    // would overwrite the result.
    CzekajNaWygladzenie();
    Rozjasnij(wyswietlany_, jasnosc_);
    lbZoom->setText(QString::number(jasnosc_));
    obszar->update();
}

// Goes towards lower indexes, wraps round and skips entries without a picture. Adding the size
// twice keeps the remainder non-negative: with 3 pictures, from 0, step 1 gives (0 - 1 + 6) % 3 =
// 2.
void TeObrazek::Nastepny()
{
    if (obrazy_.isEmpty() || biezacy_ < 0) {
        QApplication::beep();
        return;
    }
    for (int step = 1; step <= obrazy_.size(); ++step) {
        const int i = (biezacy_ - step + obrazy_.size() * 2) % obrazy_.size();
        if (!obrazy_[i].isNull()) {
            pokaz(i);
            return;
        }
    }
}

// The same search towards higher indexes; the last step comes back to the current entry, so a
// single picture is shown again.
void TeObrazek::Poprzedni()
{
    if (obrazy_.isEmpty() || biezacy_ < 0) {
        QApplication::beep();
        return;
    }
    for (int step = 1; step <= obrazy_.size(); ++step) {
        const int i = (biezacy_ + step) % obrazy_.size();
        if (!obrazy_[i].isNull()) {
            pokaz(i);
            return;
        }
    }
}

// Starts a thread that scales the picture to its current rectangle. The job number taken here is
// compared when the thread ends, so a result overtaken by a newer job is thrown away.
void TeObrazek::wygladz()
{
    wygladzony_ = false;
    const QRect r = ProstokatObrazu(obszar->size(), obraz_.size(), zoom_, pan_);
    if (r.isEmpty() || obraz_.isNull())
        return;
    const quint64 job = ++zadanie_;
    lbZoom->setText(QStringLiteral("..."));
    // The worker gets its own copy and gives back only the smoothed picture.
    auto result = std::make_shared<QImage>();
    const QImage copy = obraz_;
    const QSize size = r.size();
    QThread* t = QThread::create([copy, size, result] { *result = PrzeskalujMitchell(copy, size); });
    QPointer<TeObrazek> self(this);
    // The thread emits finished from itself while the window lives in another thread, so Qt queues
    // this handler and it may touch widgets.
    connect(t, &QThread::finished, this, [self, t, job, result] {
        t->deleteLater();
        if (!self || job != self->zadanie_)
            return;
        self->obszar->unsetCursor();
        self->wyswietlany_ = *result;
        self->wygladzony_ = true;
        self->lbZoom->setText(self->ZoomTekst());
        self->obszar->update();
    });
    // The previous thread is waited for, so two smoothings do not run at once.
    if (watek_) {
        watek_->wait();
    }
    watek_ = t;
    // the window keeps answering; the busy cursor says the sharper picture is on its way
    obszar->setCursor(Qt::BusyCursor);
    t->start();
}

// Waiting alone is not enough: the handler that stores the picture is a queued event, and
// processEvents lets it run before this returns.
void TeObrazek::CzekajNaWygladzenie()
{
    if (watek_)
        watek_->wait();
    QApplication::processEvents();
}

void TeObrazek::maluj(QPainter& p)
{
    const QRect all = obszar->rect();
    if (obraz_.isNull() || obraz_.width() == 0 || obraz_.height() == 0) {
        p.fillRect(all, Qt::black);
        return;
    }
    prostokat_ = ProstokatObrazu(obszar->size(), obraz_.size(), zoom_, pan_);
    p.fillRect(all, Qt::black);
    // The size is compared too, since the rectangle may have changed while the thread was working.
    if (wygladzony_ && wyswietlany_.size() == prostokat_.size()) {
        p.drawImage(prostokat_.topLeft(), wyswietlany_);
    } else {
        p.drawImage(prostokat_, obraz_);
        const bool oneToOne = prostokat_.size() == obraz_.size();
        // Queued so that smoothing starts after painting ends; while a thread is running no
        // further one is asked for.
        if (Zmiekczaj && !oneToOne && (!watek_ || watek_->isFinished()))
            QMetaObject::invokeMethod(this, [this] { wygladz(); }, Qt::QueuedConnection);
    }
    if (Lupa && prostokat_.contains(kursor_)) {
        // The magnifier shows twice the displayed size: a part covering 64 screen pixels is drawn
        // on 128. At scale 0.5 that is 64 / 0.5 = 128 pixels of the original, so full detail
        // appears.
        const double scale = double(prostokat_.width()) / obraz_.width();
        const QPointF centre((kursor_.x() - prostokat_.left()) / scale, (kursor_.y() - prostokat_.top()) / scale);
        const double half = 64.0 / scale / 2.0;
        const QRect square(kursor_ - QPoint(64, 64), QSize(128, 128));
        p.drawImage(square, obraz_, QRectF(centre - QPointF(half, half), QSizeF(2 * half, 2 * half)));
        p.setPen(Qt::white);
        p.drawRect(square);
    }
    // Exclusive or with white inverts each colour (32 becomes 223). It comes last, so the
    // background and the magnifier are inverted too.
    if (Negatyw) {
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.fillRect(all, Qt::white);
    }
}

// Paints and handles the mouse for the picture area, which is a plain widget without a class of
// its own. Returning true keeps the event from the widget, as for painting, where its own handler
// must not follow.
bool TeObrazek::eventFilter(QObject* o, QEvent* e)
{
    if (o == lbInfo && e->type() == QEvent::MouseButtonRelease) {
        pm->popup(QCursor::pos());
        return true;
    }
    if (o != obszar)
        return TwoxForm::eventFilter(o, e);
    switch (e->type()) {
    case QEvent::Paint: {
        QPainter p(obszar);
        maluj(p);
        return true;
    }
    case QEvent::Resize: wygladzony_ = false; break;
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() == Qt::LeftButton) {
            // prostokat_ is the rectangle from the last paint: a press on the picture starts
            // dragging, one beside it closes the window.
            if (prostokat_.contains(me->position().toPoint())) {
                przesuwanie_ = true;
                ostatni_ = me->position().toPoint();
            } else {
                reject();
            }
            return true;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(e);
        kursor_ = me->position().toPoint();
        if (przesuwanie_) {
            // Adds the movement since the last event, so the picture follows the cursor from
            // wherever it was grabbed.
            pan_ += kursor_ - ostatni_;
            ostatni_ = kursor_;
            wygladzony_ = false;
            obszar->update();
        } else if (Lupa) {
            obszar->update();
        }
        break;
    }
    case QEvent::MouseButtonRelease: przesuwanie_ = false; break;
    case QEvent::MouseButtonDblClick:
        pelnyEkran();
        return true;
    case QEvent::Wheel: {
        const int delta = static_cast<QWheelEvent*>(e)->angleDelta().y();
        if (delta >= 0 && delta <= 120)
            Powieksz();
        else
            Pomniejsz();
        return true;
    }
    default: break;
    }
    return TwoxForm::eventFilter(o, e);
}

// Needs a non-empty picture or a non-empty list and throws otherwise; either pointer may be null.
// The window covers Kontrolka, or the main form without one, and the call returns when it is
// closed.
void PokazObrazek(const QImage* Obraz, const QStringList* Lista, QWidget* Kontrolka, int Indeks)
{
    if ((!Obraz || Obraz->isNull()) && (!Lista || Lista->isEmpty()))
        throw Exception(QStringLiteral("Nie ma żadnych obrazków do wyświetlenia."));
    TeObrazek w(nullptr);
    QWidget* covered = Kontrolka ? Kontrolka : TwoxForm::MainForm.data();
    if (covered)
        w.setGeometry(QRect(covered->mapToGlobal(QPoint(0, 0)), covered->size()));
    w.Ustaw(Obraz ? *Obraz : QImage(), Lista ? *Lista : QStringList(), Indeks);
    w.exec();
}
