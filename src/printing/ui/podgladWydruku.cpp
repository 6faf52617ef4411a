/*
 * Shows the recorded pages of a print job in a window where they can be paged, zoomed, dragged,
 * exported and printed. The pages, the printer and the job's flags live in the shared StanWydruku;
 * the window adds only the current page, the zoom and the view options. Page numbers count from 1
 * here, while the page list and BiezacaStrona count from 0. A change of page, zoom or
 * printable-area frame ends in odswiez, which draws the page again into the label. Printing
 * replays the same recordings on the shared printer, marks the job as successful and closes the
 * window.
 */
#include "printing/ui/podgladWydruku.h"

#include "core/woxDefs.h"
#include "core/woxIndeks.h"
#include "core/woxTypes.h"
#include "printing/ui/woxWydruk.h"
#include "printing/woxUkladyWydruku.h"
#include "platform/Folders.h"
#include "store/WoxGenericList.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QSvgGenerator>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// The index counts from 0. An index outside the list gives no picture and so a blank white page of
// 794 × 1123, which lets the window work without any pages.
QImage pgObraz(int index, double scale)
{
    const TStanWydruku& s = StanWydruku();
    const QPicture* pic = s.Strony.value(index);
    const QRect box = pic ? pic->boundingRect() : QRect(0, 0, 794, 1123);
    // At scale 0.5 a page of 794 × 1123 becomes 397 × 561. Each side is at least one pixel,
    // because a QImage without area is null and cannot be painted on.
    QImage img(qMax(1, int(box.width() * scale)), qMax(1, int(box.height() * scale)), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and the recording need not cover the whole page.
    img.fill(Qt::white);
    if (pic) {
        QPainter p(&img);
        p.scale(scale, scale);
        p.drawPicture(0, 0, *pic);
    }
    return img;
}

// Errors of an action are shown; a cancel is silent.
template <class F> void pgAkcja(F&& f)
{
    // Qt does not support exceptions leaving a slot, so the buttons and menu actions that can
    // throw run through here.
    try {
        f();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        MsgBox(QString::fromUtf8(e.what()), mkError, &e);
    }
}

// What a save dialog of the preview proposes: the desktop folder and, for a PDF of a printed
// record, the record's export name, else the job's default name.
QString proponowanyPlik(const QString& rozszerzenie, bool nazwaRekordu)
{
    QString nazwa = DomyslnaNazwaPDF();
    if (nazwaRekordu)
        if (TIndeks* i = StanWydruku().Indeks)
            if (auto* rekord = dynamic_cast<TWoxCommonObject*>(i->Owner())) {
                // The extension is asked for only to be cut off again: completeBaseName drops just
                // the last suffix, so "FV 1.A.woz" gives "FV 1.A". An empty name, like a missing
                // record, leaves the job's default name.
                const QString eksport = QFileInfo(rekord->GetExportFileName(0, QStringLiteral(".woz"))).completeBaseName();
                if (!eksport.isEmpty())
                    nazwa = eksport;
            }
    return QDir(platform::Folders::desktopFolder()).filePath(nazwa + rozszerzenie);
}

} // namespace

TePodgladWydruku::TePodgladWydruku(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Podgląd wydruku"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout();
    auto* setup = new QPushButton(QStringLiteral("Ustaw drukarkę"), this);
    auto* pdf = new QPushButton(QStringLiteral("Zapisz PDF"), this);
    auto* print = new QPushButton(QStringLiteral("Drukuj"), this);
    auto* back = new QPushButton(QStringLiteral("◀"), this);
    auto* forward = new QPushButton(QStringLiteral("▶"), this);
    zoomLabel_ = new QLabel(this);
    zoomLabel_->setToolTip(QStringLiteral("bieżąca strona"));
    pageLabel_ = new QLabel(this);
    pageLabel_->setToolTip(QStringLiteral("bieżąca strona"));
    for (QWidget* w : std::initializer_list<QWidget*>{setup, pdf, print, zoomLabel_, back, forward, pageLabel_})
        bar->addWidget(w);
    bar->addStretch();
    layout->addLayout(bar);
    scroll_ = new QScrollArea(this);
    scroll_->setBackgroundRole(QPalette::Light);
    strona_label_ = new QLabel(scroll_);
    strona_label_->setToolTip(QStringLiteral("Kliknij dwukrotnie, aby powiększyć.\r\nMenu - pod prawym klawiszem myszy."));
    scroll_->setWidget(strona_label_);
    layout->addWidget(scroll_, 1);
    connect(setup, &QPushButton::clicked, this, [this] {
        QPrintDialog d(StanWydruku().Drukarka ? StanWydruku().Drukarka.get() : nullptr, this);
        d.exec();
    });
    connect(pdf, &QPushButton::clicked, this, [this] { pgAkcja([this] { ZapiszPdf(); }); });
    connect(print, &QPushButton::clicked, this, [this] { pgAkcja([this] { Drukuj(); }); });
    connect(back, &QPushButton::clicked, this, [this] { pgAkcja([this] { Poprzednia(); }); });
    connect(forward, &QPushButton::clicked, this, [this] { pgAkcja([this] { Nastepna(); }); });
    menu_ = new QMenu(this);
    // Every action also belongs to the window, so that its shortcut works without the menu.
    auto add = [this](QMenu* menu, const QString& text, QKeySequence key, auto fn) {
        auto* a = menu->addAction(text);
        a->setShortcut(key);
        // The function is copied into the connection, because this lambda's arguments are gone by
        // the time the action is triggered.
        connect(a, &QAction::triggered, this, [fn] { pgAkcja(fn); });
        addAction(a);
        return a;
    };
    add(menu_, QStringLiteral("Wydrukuj"), QKeySequence(Qt::CTRL | Qt::Key_P), [this] { Drukuj(); });
    add(menu_, QStringLiteral("Zapisz do PDF..."), QKeySequence(Qt::CTRL | Qt::Key_D), [this] { ZapiszPdf(); });
    QMenu* page = menu_->addMenu(QStringLiteral("Ta strona"));
    add(page, QStringLiteral("Skopiuj do Schowka"), QKeySequence(Qt::CTRL | Qt::Key_C), [this] {
        // Scale 1.0 copies the page in its own size, whatever the zoom on the screen.
        QGuiApplication::clipboard()->setImage(pgObraz(strona_ - 1, 1.0));
        MsgInfo(QStringLiteral("Obrazek bieżącej strony umieszczono w Schowku.\r\nNaciśnij Ctrl+V w innej aplikacji, aby wstawić ten obrazek."));
    });
    add(page, QStringLiteral("Zapisz do PNG..."), QKeySequence(), [this] {
        const QString f = QFileDialog::getSaveFileName(this, QStringLiteral("Zapisz PNG"), proponowanyPlik(QStringLiteral(".png"), false),
                                                       QStringLiteral("Pliki grafiki PNG (*.png)"));
        if (!f.isEmpty())
            ZapiszPng(f);
    });
    // The Windows metafile has no writer here: the page is saved as SVG.
    add(page, QStringLiteral("Zapisz SVG..."), QKeySequence(), [this] {
        const QString f = QFileDialog::getSaveFileName(this, QStringLiteral("Zapisz SVG"), proponowanyPlik(QStringLiteral(".svg"), false),
                                                       QStringLiteral("Pliki SVG (*.svg)"));
        if (!f.isEmpty())
            ZapiszSvg(f);
    });
    QMenu* zoom = menu_->addMenu(QStringLiteral("Powiększenie"));
    // With the keypad modifier the shortcut answers to the plus of the numeric keypad; the next
    // one does the same for the minus.
    add(zoom, QStringLiteral("Powiększ"), QKeySequence(Qt::KeypadModifier | Qt::Key_Plus), [this] { Powieksz(); });
    add(zoom, QStringLiteral("Pomniejsz"), QKeySequence(Qt::KeypadModifier | Qt::Key_Minus), [this] { Pomniejsz(); });
    add(zoom, QStringLiteral("Szerokość strony"), QKeySequence(), [this] { SzerokoscStrony(); });
    add(zoom, QStringLiteral("Cała strona na ekranie"), QKeySequence(), [this] { CalaStrona(); });
    QMenu* nav = menu_->addMenu(QStringLiteral("Nawigacja"));
    add(nav, QStringLiteral("Poprzednia strona"), QKeySequence(Qt::Key_PageUp), [this] { Poprzednia(); });
    add(nav, QStringLiteral("Następna strona"), QKeySequence(Qt::Key_PageDown), [this] { Nastepna(); });
    add(nav, QStringLiteral("Przejdź do strony..."), QKeySequence(), [this] { ZapytajOStrone(); });
    add(nav, QStringLiteral("Przesuń w górę"), QKeySequence(Qt::Key_Up), [this] { Przesun(0, -10); });
    add(nav, QStringLiteral("Przesuń w dół"), QKeySequence(Qt::Key_Down), [this] { Przesun(0, 10); });
    // A disabled entry serves as a line of text in the menu; IdzDoStrony fills in the size of the
    // current page.
    wymiarAkcja_ = menu_->addAction(QStringLiteral("(wymiar)"));
    wymiarAkcja_->setEnabled(false);
    QMenu* more = menu_->addMenu(QStringLiteral("Więcej"));
    // The action is kept so that UstawObszarDrukowania can set its tick. The new state comes from
    // obszar_, not from the tick.
    obszarAkcja_ = add(more, QStringLiteral("Pokaż obszar drukowania bieżącej drukarki"), QKeySequence(),
                       [this] { UstawObszarDrukowania(!obszar_); });
    obszarAkcja_->setCheckable(true);
    add(menu_, QStringLiteral("Zamknij"), QKeySequence(Qt::Key_Escape), [this] { reject(); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { menu_->popup(mapToGlobal(at)); });
    strona_label_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The label reports the position in its own coordinates, which shift as the page scrolls, so
    // it maps them itself instead of using the window's handler.
    connect(strona_label_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { menu_->popup(strona_label_->mapToGlobal(at)); });
    strona_label_->installEventFilter(this);
    strona_label_->setCursor(Qt::OpenHandCursor);
    // a click on the page number asks for a page; the wheel zooms wherever the page lies,
    // also when the page is larger than the view and the scroll area would scroll it
    pageLabel_->installEventFilter(this);
    pageLabel_->setCursor(Qt::PointingHandCursor);
    scroll_->viewport()->installEventFilter(this);
    resize(800, 900);
    // Called once the labels and the menu entry exist, since it writes to them. Without pages it
    // returns at once, and the zoom set next draws the blank page.
    IdzDoStrony(1);
    UstawZoom(100);
}

QSize TePodgladWydruku::rozmiarStrony() const
{
    const QPicture* pic = StanWydruku().Strony.value(strona_ - 1);
    // The same fallback size as in pgObraz, so fitting and orientation agree with the blank page
    // that is drawn.
    return pic ? pic->boundingRect().size() : QSize(794, 1123);
}

void TePodgladWydruku::UstawZoom(int zoom)
{
    // A value outside the limits is ignored, not clamped: the earlier zoom stays and nothing is
    // redrawn.
    if (zoom < PodgladZoomMin || zoom > PodgladZoomMax)
        return;
    zoom_ = zoom;
    zoomLabel_->setText(EtykietaZoomu());
    odswiez();
}

void TePodgladWydruku::Powieksz() { UstawZoom(PodgladPowieksz(zoom_)); }
void TePodgladWydruku::Pomniejsz() { UstawZoom(PodgladPomniejsz(zoom_)); }
// The fit compares the visible height with the page's unscaled height, so the result does not
// depend on the current zoom. SzerokoscStrony does the same with the widths.
void TePodgladWydruku::CalaStrona() { UstawZoom(PodgladDopasuj(scroll_->viewport()->height(), rozmiarStrony().height())); }
void TePodgladWydruku::SzerokoscStrony() { UstawZoom(PodgladDopasuj(scroll_->viewport()->width(), rozmiarStrony().width())); }

QString TePodgladWydruku::EtykietaZoomu() const { return QString::number(zoom_) + QLatin1Char('%'); }

QString TePodgladWydruku::EtykietaStrony() const
{
    return QStringLiteral("%1 / %2").arg(strona_).arg(StanWydruku().Strony.size());
}

void TePodgladWydruku::IdzDoStrony(int n)
{
    const int count = StanWydruku().Strony.size();
    if (n < 1 || n > count) {
        // An empty job is no error, because the constructor asks for page 1 in any case. With
        // pages present a wrong number throws, and pgAkcja shows the message.
        if (count == 0)
            return;
        throw Exception(QStringLiteral("Niewłaściwy numer strony."));
    }
    strona_ = n;
    // The shared state keeps the page counted from 0, so the third page is stored as 2.
    StanWydruku().BiezacaStrona = n - 1;
    pageLabel_->setText(EtykietaStrony());
    const QSize size = rozmiarStrony();
    // Pixels are turned into centimetres at 96 to the inch, with a decimal comma: 794 px gives
    // "21,0" and 1123 px gives "29,7".
    auto cm = [](int px) { return QString::number(px * 2.54 / 96, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')); };
    wymiar_ = QStringLiteral("%1 × %2 px · %3 × %4 cm @ 96 × 96 dpi").arg(size.width()).arg(size.height()).arg(cm(size.width()), cm(size.height()));
    if (wymiarAkcja_)
        wymiarAkcja_->setText(wymiar_);
    odswiez();
}

void TePodgladWydruku::ZapytajOStrone()
{
    bool ok = false;
    // The dialog itself limits the number to the existing pages; qMax keeps the range valid when
    // there are none.
    const int n = QInputDialog::getInt(this, QStringLiteral("Przejdź do strony"),
                                       QStringLiteral("Numer strony (1..%1)").arg(StanWydruku().Strony.size()), strona_, 1,
                                       qMax(1, int(StanWydruku().Strony.size())), 1, &ok);
    if (ok)
        IdzDoStrony(n);
}

void TePodgladWydruku::Poprzednia()
{
    // At the first page nothing happens, as in Nastepna at the last one; without the test
    // IdzDoStrony would throw and a message would appear.
    if (strona_ > 1)
        IdzDoStrony(strona_ - 1);
}

void TePodgladWydruku::Nastepna()
{
    if (strona_ < StanWydruku().Strony.size())
        IdzDoStrony(strona_ + 1);
}

void TePodgladWydruku::odswiez()
{
    if (!strona_label_)
        return;
    strona_label_->setPixmap(QPixmap::fromImage(Obraz()));
    // The scroll area does not resize its widget, so the label must take the pixmap's size itself;
    // the scroll range follows from that.
    strona_label_->resize(strona_label_->pixmap().size());
}

QImage TePodgladWydruku::Obraz() const
{
    QImage img = pgObraz(strona_ - 1, zoom_ / 100.0);
    // The frame is drawn here and not in pgObraz, so the clipboard image and the PNG, which call
    // pgObraz directly, come out without it.
    if (obszar_) {
        const QRect area = ObszarDrukarki();
        const double z = zoom_ / 100.0;
        QPainter p(&img);
        p.setPen(QPen(QColor(203, 63, 26), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        // The area is in unscaled page pixels, so at 50% an offset of 20 is drawn at 10. One is
        // taken off each size because drawRect with a one-pixel pen covers a pixel more than the
        // given width and height.
        p.drawRect(QRect(qRound(area.left() * z), qRound(area.top() * z), qRound(area.width() * z) - 1, qRound(area.height() * z) - 1));
    }
    return img;
}

QRect TePodgladWydruku::ObszarDrukarki() const
{
    TStanWydruku& s = StanWydruku();
    // The printer is created on first need and then shared with printing, so the frame shows the
    // settings that the job will use.
    if (!s.Drukarka)
        s.Drukarka = std::make_unique<QPrinter>(QPrinter::HighResolution);
    const QPageLayout layout = s.Drukarka->pageLayout();
    const QRectF full = layout.fullRect(QPageLayout::Millimeter);
    const QRectF paint = layout.paintRect(QPageLayout::Millimeter);
    // Millimetres become page pixels at 96 to the inch: a margin of 5 mm gives 19.
    auto px = [](double mm) { return qRound(mm / 25.4 * 96.0); };
    // Subtracting the sheet's origin measures the area from the corner of the sheet, where the
    // recorded page also begins.
    return QRect(px(paint.left() - full.left()), px(paint.top() - full.top()), px(paint.width()), px(paint.height()));
}

void TePodgladWydruku::UstawObszarDrukowania(bool on)
{
    obszar_ = on;
    // setChecked does not emit triggered, so updating the tick does not call this method again.
    if (obszarAkcja_)
        obszarAkcja_->setChecked(on);
    odswiez();
}

void TePodgladWydruku::Przesun(int dx, int dy)
{
    // The scroll bars limit the value to their range, so a move past the edge stops there.
    scroll_->horizontalScrollBar()->setValue(scroll_->horizontalScrollBar()->value() + dx);
    scroll_->verticalScrollBar()->setValue(scroll_->verticalScrollBar()->value() + dy);
}

QPoint TePodgladWydruku::Przewiniecie() const
{
    return QPoint(scroll_->horizontalScrollBar()->value(), scroll_->verticalScrollBar()->value());
}

bool TePodgladWydruku::eventFilter(QObject* watched, QEvent* event)
{
    // The wheel reaches the label or, beside a small page, the viewport. Returning true keeps the
    // scroll area from scrolling as well.
    if (event->type() == QEvent::Wheel && (watched == strona_label_ || watched == scroll_->viewport())) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    if (watched == pageLabel_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        pgAkcja([this] { ZapytajOStrone(); });
        return true;
    }
    if (watched == strona_label_) {
        // Every event of the page passes here; only the mouse's are mouse events.
        auto* m = dynamic_cast<QMouseEvent*>(event);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (m->button() == Qt::LeftButton) {
                ciagnie_ = true;
                // Global coordinates are used because the label itself moves under the mouse while
                // it is dragged; positions within the label would jump with each step.
                chwyt_ = m->globalPosition().toPoint();
                strona_label_->setCursor(Qt::ClosedHandCursor);
                return true;
            }
            break;
        case QEvent::MouseMove:
            if (ciagnie_) {
                const QPoint now = m->globalPosition().toPoint();
                // The page follows the hand: moving it down shows what lies above.
                Przesun(chwyt_.x() - now.x(), chwyt_.y() - now.y());
                // The grip moves along, so each event scrolls only by the new distance: a hand
                // going from y 300 to 310 calls Przesun with -10 and shows ten pixels from above.
                chwyt_ = now;
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            // Only a drag begun by a left press ends here; other releases go on to the base class.
            if (ciagnie_ && m->button() == Qt::LeftButton) {
                ciagnie_ = false;
                strona_label_->setCursor(Qt::OpenHandCursor);
                return true;
            }
            break;
        // Qt sends this event in place of the second press, so no drag starts, and the release
        // that follows finds ciagnie_ false.
        case QEvent::MouseButtonDblClick:
            Powieksz();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TePodgladWydruku::wheelEvent(QWheelEvent* e)
{
    // Only the sign counts, so each event makes one zoom step; a purely horizontal turn has a y of
    // 0 and does nothing.
    if (e->angleDelta().y() > 0)
        Powieksz();
    else if (e->angleDelta().y() < 0)
        Pomniejsz();
}

void TePodgladWydruku::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    UstawZoom(100);
    // The fit needs the real size of the viewport, so it is made on showing and not in the
    // constructor. Should the result lie outside the limits, the 100% set just before stays.
    CalaStrona();
    // The delay lets the window appear before the print dialog opens over it. With this as the
    // context object the call is dropped if the window is destroyed first.
    if (StanWydruku().PodgladIDrukuj)
        QTimer::singleShot(200, this, [this] { pgAkcja([this] { Drukuj(); }); });
}

void TePodgladWydruku::Drukuj()
{
    TStanWydruku& s = StanWydruku();
    if (!s.Drukarka)
        s.Drukarka = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrinter& printer = *s.Drukarka;
    // The page now in view decides the orientation offered for the whole job: wider than high
    // gives landscape, a square page portrait.
    printer.setPageOrientation(rozmiarStrony().width() > rozmiarStrony().height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, s.Strony.size());
    // Cancelling the dialog leaves the preview open and the success flags unset.
    if (dialog.exec() != QDialog::Accepted)
        return;
    int from = 1, to = s.Strony.size();
    // Any choice other than a page range prints the whole job. A range is cut to the existing
    // pages: 3 to 9 of a job of 5 becomes 3 to 5.
    if (printer.printRange() == QPrinter::PageRange) {
        from = qMax(1, printer.fromPage());
        to = qMin(int(s.Strony.size()), printer.toPage());
    }
    DrukujStrony(from, to);
}

void TePodgladWydruku::DrukujStrony(int From, int To)
{
    TStanWydruku& s = StanWydruku();
    if (!s.Drukarka)
        s.Drukarka = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrinter& printer = *s.Drukarka;
    QString title;
    // Only letters, digits and spaces go into the job's name, cut to 64 characters: "FV 12/A"
    // becomes "FV 12A".
    for (const QChar c : s.Tytul)
        if (c.isLetterOrNumber() || c == QLatin1Char(' '))
            title += c;
    printer.setDocName(title.left(64));
    // The limits are applied here too, since the method can be called without Drukuj; they also
    // keep the index given to at() within the list.
    From = qMax(1, From);
    To = qMin(int(s.Strony.size()), To);
    // The pages were recorded in the preview's units; on a device of another resolution the
    // recorded text is scaled once more when played, off the sheet. The printer (a PDF file
    // or a printer alike) takes the pages' resolution for this job and gets its own back after.
    const int dawnaRozdzielczosc = printer.resolution();
    printer.setResolution(RozdzielczoscPodgladu);
    // The destructor gives the printer its resolution back on every way out, including the
    // exception thrown when the printer refuses the job.
    struct Przywroc {
        QPrinter& printer;
        int dpi;
        ~Przywroc() { printer.setResolution(dpi); }
    } przywroc{printer, dawnaRozdzielczosc};
    // Declared after the guard, the painter is destroyed before it, so the resolution does not
    // change while a painter is still active.
    QPainter p;
    if (!p.begin(&printer))
        throw Exception(QStringLiteral("Drukarka nie przyjęła dokumentu."));
    // Read after setResolution, so both rectangles are in the same units as the recorded pages.
    const QRect full = printer.pageLayout().fullRectPixels(printer.resolution());
    const QRect paint = printer.pageLayout().paintRectPixels(printer.resolution());
    for (int i = From; i <= To; ++i) {
        // A new sheet is begun only between pages; the painter's begin has already opened the
        // first one.
        if (i > From)
            printer.newPage();
        const QPicture* pic = s.Strony.at(i - 1);
        const QRect box = pic->boundingRect();
        p.save();
        // The page covers the whole sheet, its origin lying outside the printable area.
        p.translate(full.left() - paint.left(), full.top() - paint.top());
        // Both directions are stretched to the sheet: a 794-wide page on a sheet 794 wide keeps
        // its scale, on one 397 wide it is halved.
        p.scale(double(full.width()) / box.width(), double(full.height()) / box.height());
        p.drawPicture(0, 0, *pic);
        p.restore();
        // Drawn after restore, the frame is in the printer's own coordinates, which start at the
        // printable area. A pen of width 0 is one device pixel wide at any scale.
        if (obszar_) {
            p.save();
            p.setPen(QPen(QColor(203, 63, 26), 0, Qt::DotLine));
            p.drawRect(QRect(1, 1, paint.width() - 3, paint.height() - 3));
            p.restore();
        }
    }
    // The job is finished before it is reported as done. wydrukowano_ answers the caller of the
    // window, Sukces the code that reads the shared state, and accept closes the preview.
    p.end();
    wydrukowano_ = true;
    s.Sukces = true;
    accept();
}

void TePodgladWydruku::ZapiszPdf()
{
    if (!MsgAsk(QStringLiteral("Czy zapisać PDF z tego miejsca?\r\nPDF wykonywany z podglądu wydruku ma niższą jakość, niż standardowy dokument PDF.\r\n"
                               "Aby zapisać PDF, użyj funkcji standardowych bezpośrednio. Jeśli chcesz wysłać PDF mailem, masz do tego gotową funkcję w programie.\r\n"
                               "Nie ma potrzeby wykonywania podglądu wydruku.\r\n"
                               "Użyj zapisywania PDF z podglądu wydruku wyłącznie wtedy, gdy chcesz zachować brudnopis.")))
        return;
    const QString f = QFileDialog::getSaveFileName(this, QStringLiteral("Zapisz PDF"), proponowanyPlik(QStringLiteral(".pdf"), true),
                                                   QStringLiteral("Pliki PDF (*.pdf)"));
    if (f.isEmpty())
        return;
    // The failure is thrown so that pgAkcja shows it, whether the call came from the button or the
    // menu.
    if (!ZapiszPDF(f))
        throw Exception(QStringLiteral("Nie udało się zapisać pliku PDF.\r\n") + f);
}

void TePodgladWydruku::ZapiszPng(const QString& file)
{
    // The page is saved in its own size, independent of the zoom; a failed write is reported by an
    // exception.
    if (!pgObraz(strona_ - 1, 1.0).save(file, "PNG"))
        throw Exception(QStringLiteral("Nie udało się zapisać pliku PNG.\r\n") + file);
}

void TePodgladWydruku::ZapiszSvg(const QString& file)
{
    QSvgGenerator svg;
    svg.setFileName(file);
    svg.setSize(rozmiarStrony());
    // The view box equals the size, so one unit of the drawing is one unit of the recorded page.
    svg.setViewBox(QRect(QPoint(0, 0), rozmiarStrony()));
    svg.setTitle(StanWydruku().Tytul);
    // The painter is destroyed before the generator, which ends the drawing and completes the
    // file. A missing page leaves the drawing empty.
    QPainter p(&svg);
    if (const QPicture* pic = StanWydruku().Strony.value(strona_ - 1))
        p.drawPicture(0, 0, *pic);
}

void TePodgladWydruku::UstawObokOkna(QWidget* glowne)
{
    QWidget* host = glowne ? glowne->window() : nullptr;
    // without one named: the program's main window, the largest window shown
    if (!host)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != this && w->isVisible() && !qobject_cast<QMenu*>(w) &&
                (!host || w->width() * w->height() > host->width() * host->height()))
                host = w;
    // The preview opens on the host window's screen, or on the primary one when no host was found.
    QScreen* ekran = host && host->screen() ? host->screen() : QGuiApplication::primaryScreen();
    const QRect dostepny = ekran ? ekran->availableGeometry() : QRect();
    // A visible host gives its inner area in screen coordinates, without the frame; otherwise the
    // free area of the screen is used.
    QRect obszar = host && host->isVisible() ? QRect(host->mapToGlobal(QPoint(0, 0)), host->size()) : dostepny;
    if (dostepny.isValid())
        obszar = obszar.intersected(dostepny);
    // A host that is very small or lies mostly off the screen leaves less than 200 pixels, and
    // then the whole free area is taken instead.
    if (obszar.width() < 200 || obszar.height() < 200)
        obszar = dostepny;
    if (!obszar.isValid())
        return;
    const QSize strona = rozmiarStrony();
    const bool pozioma = strona.width() > strona.height();
    // An upright page gets the right-hand 60% of the area, a wide one the full width: 1920 gives
    // 1152 or 1920.
    const int szerokosc = pozioma ? obszar.width() : obszar.width() * 6 / 10;
    // the frame a window manager adds is taken from the client area, so the whole window fits
    const QMargins ramka = isVisible() ? QMargins(geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
                                                  frameGeometry().right() - geometry().right(),
                                                  frameGeometry().bottom() - geometry().bottom())
                                       : QMargins();
    // QRect's right() is the last pixel inside, hence the 1: with an area from 0 to 1919 and a
    // width of 1152 the window starts at 768. Before the window is shown its frame is not known,
    // and the margins are zero.
    setGeometry(QRect(obszar.right() + 1 - szerokosc, obszar.top(), szerokosc, obszar.height()).marginsRemoved(ramka));
}

bool PokazPodgladWydruku()
{
    TePodgladWydruku window;
    // Placed before exec, because the page is fitted to the window's height when it is shown.
    window.UstawObokOkna(nullptr);
    window.exec();
    // The flag is set only at the end of DrukujStrony; closing the window or saving a file from it
    // does not set it.
    return window.Wydrukowano();
}
