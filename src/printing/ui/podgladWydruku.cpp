#include "printing/ui/podgladWydruku.h"

#include "core/woxDefs.h"
#include "core/woxTypes.h"
#include "printing/ui/woxWydruk.h"
#include "printing/woxUkladyWydruku.h"

#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QSvgGenerator>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

QImage pgObraz(int index, double scale)
{
    const TStanWydruku& s = StanWydruku();
    const QPicture* pic = s.Strony.value(index);
    const QRect box = pic ? pic->boundingRect() : QRect(0, 0, 794, 1123);
    QImage img(qMax(1, int(box.width() * scale)), qMax(1, int(box.height() * scale)), QImage::Format_RGB32);
    img.fill(Qt::white);
    if (pic) {
        QPainter p(&img);
        p.scale(scale, scale);
        p.drawPicture(0, 0, *pic);
    }
    return img;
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
    connect(pdf, &QPushButton::clicked, this, [this] { ZapiszPdf(); });
    connect(print, &QPushButton::clicked, this, [this] { Drukuj(); });
    connect(back, &QPushButton::clicked, this, [this] { Poprzednia(); });
    connect(forward, &QPushButton::clicked, this, [this] { Nastepna(); });
    auto add = [this](const QString& text, QKeySequence key, auto fn) {
        auto* a = new QAction(text, this);
        a->setShortcut(key);
        connect(a, &QAction::triggered, this, fn);
        addAction(a);
    };
    setContextMenuPolicy(Qt::ActionsContextMenu);
    add(QStringLiteral("Wydrukuj"), QKeySequence(Qt::CTRL | Qt::Key_P), [this] { Drukuj(); });
    add(QStringLiteral("Zapisz do PDF..."), QKeySequence(Qt::CTRL | Qt::Key_D), [this] { ZapiszPdf(); });
    add(QStringLiteral("Skopiuj do Schowka"), QKeySequence(Qt::CTRL | Qt::Key_C), [this] {
        QGuiApplication::clipboard()->setImage(pgObraz(strona_ - 1, 1.0));
        MsgInfo(QStringLiteral("Obrazek bieżącej strony umieszczono w Schowku.\r\nNaciśnij Ctrl+V w innej aplikacji, aby wstawić ten obrazek."));
    });
    add(QStringLiteral("Zapisz do PNG..."), QKeySequence(), [this] {
        const QString f = QFileDialog::getSaveFileName(this, QStringLiteral("Zapisz PNG"), DomyslnaNazwaPDF() + QStringLiteral(".png"),
                                                       QStringLiteral("Pliki grafiki PNG (*.png)"));
        if (!f.isEmpty())
            ZapiszPng(f);
    });
    add(QStringLiteral("Zapisz SVG..."), QKeySequence(), [this] {
        const QString f = QFileDialog::getSaveFileName(this, QStringLiteral("Zapisz SVG"), DomyslnaNazwaPDF() + QStringLiteral(".svg"),
                                                       QStringLiteral("Pliki SVG (*.svg)"));
        if (!f.isEmpty())
            ZapiszSvg(f);
    });
    add(QStringLiteral("Powiększ"), QKeySequence(Qt::KeypadModifier | Qt::Key_Plus), [this] { Powieksz(); });
    add(QStringLiteral("Pomniejsz"), QKeySequence(Qt::KeypadModifier | Qt::Key_Minus), [this] { Pomniejsz(); });
    add(QStringLiteral("Szerokość strony"), QKeySequence(), [this] { SzerokoscStrony(); });
    add(QStringLiteral("Cała strona na ekranie"), QKeySequence(), [this] { CalaStrona(); });
    add(QStringLiteral("Poprzednia strona"), QKeySequence(Qt::Key_PageUp), [this] { Poprzednia(); });
    add(QStringLiteral("Następna strona"), QKeySequence(Qt::Key_PageDown), [this] { Nastepna(); });
    add(QStringLiteral("Przejdź do strony..."), QKeySequence(), [this] {
        bool ok = false;
        const int n = QInputDialog::getInt(this, QStringLiteral("Przejdź do strony"),
                                           QStringLiteral("Numer strony (1..%1)").arg(StanWydruku().Strony.size()), strona_, 1,
                                           qMax(1, int(StanWydruku().Strony.size())), 1, &ok);
        if (ok)
            IdzDoStrony(n);
    });
    add(QStringLiteral("Zamknij"), QKeySequence(Qt::Key_Escape), [this] { reject(); });
    resize(800, 900);
    IdzDoStrony(1);
    UstawZoom(100);
}

QSize TePodgladWydruku::rozmiarStrony() const
{
    const QPicture* pic = StanWydruku().Strony.value(strona_ - 1);
    return pic ? pic->boundingRect().size() : QSize(794, 1123);
}

void TePodgladWydruku::UstawZoom(int zoom)
{
    if (zoom < PodgladZoomMin || zoom > PodgladZoomMax)
        return;
    zoom_ = zoom;
    zoomLabel_->setText(EtykietaZoomu());
    odswiez();
}

void TePodgladWydruku::Powieksz() { UstawZoom(PodgladPowieksz(zoom_)); }
void TePodgladWydruku::Pomniejsz() { UstawZoom(PodgladPomniejsz(zoom_)); }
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
        if (count == 0)
            return;
        throw Exception(QStringLiteral("Niewłaściwy numer strony."));
    }
    strona_ = n;
    StanWydruku().BiezacaStrona = n - 1;
    pageLabel_->setText(EtykietaStrony());
    const QSize size = rozmiarStrony();
    wymiar_ = QStringLiteral("%1 × %2 px · %3 × %4 cm @ 96 × 96 dpi")
                  .arg(size.width())
                  .arg(size.height())
                  .arg(QString::number(size.width() * 2.54 / 96, 'f', 1))
                  .arg(QString::number(size.height() * 2.54 / 96, 'f', 1));
    odswiez();
}

void TePodgladWydruku::Poprzednia()
{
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
    strona_label_->setPixmap(QPixmap::fromImage(pgObraz(strona_ - 1, zoom_ / 100.0)));
    strona_label_->resize(strona_label_->pixmap().size());
}

void TePodgladWydruku::wheelEvent(QWheelEvent* e)
{
    if (e->angleDelta().y() > 0)
        Powieksz();
    else if (e->angleDelta().y() < 0)
        Pomniejsz();
}

void TePodgladWydruku::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    UstawZoom(100);
    CalaStrona();
    if (StanWydruku().PodgladIDrukuj)
        QTimer::singleShot(200, this, [this] { Drukuj(); });
}

void TePodgladWydruku::Drukuj()
{
    TStanWydruku& s = StanWydruku();
    if (!s.Drukarka)
        s.Drukarka = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrinter& printer = *s.Drukarka;
    printer.setPageOrientation(rozmiarStrony().width() > rozmiarStrony().height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, s.Strony.size());
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString title;
    for (const QChar c : s.Tytul)
        if (c.isLetterOrNumber() || c == QLatin1Char(' '))
            title += c;
    printer.setDocName(title.left(64));
    int from = 1, to = s.Strony.size();
    if (printer.printRange() == QPrinter::PageRange) {
        from = qMax(1, printer.fromPage());
        to = qMin(int(s.Strony.size()), printer.toPage());
    }
    QPainter p;
    if (!p.begin(&printer))
        throw Exception(QStringLiteral("Drukarka nie przyjęła dokumentu."));
    const QRect full = printer.pageLayout().fullRectPixels(printer.resolution());
    const QRect paint = printer.pageLayout().paintRectPixels(printer.resolution());
    for (int i = from; i <= to; ++i) {
        if (i > from)
            printer.newPage();
        const QPicture* pic = s.Strony.at(i - 1);
        const QRect box = pic->boundingRect();
        p.save();
        p.translate(full.left() - paint.left(), full.top() - paint.top());
        p.scale(double(full.width()) / box.width(), double(full.height()) / box.height());
        p.drawPicture(0, 0, *pic);
        p.restore();
    }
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
    const QString f = QFileDialog::getSaveFileName(this, QStringLiteral("Zapisz PDF"), DomyslnaNazwaPDF() + QStringLiteral(".pdf"),
                                                   QStringLiteral("Pliki PDF (*.pdf)"));
    if (f.isEmpty())
        return;
    ZapiszPDF(f);
}

void TePodgladWydruku::ZapiszPng(const QString& file) { pgObraz(strona_ - 1, 1.0).save(file, "PNG"); }

void TePodgladWydruku::ZapiszSvg(const QString& file)
{
    QSvgGenerator svg;
    svg.setFileName(file);
    svg.setSize(rozmiarStrony());
    svg.setViewBox(QRect(QPoint(0, 0), rozmiarStrony()));
    svg.setTitle(StanWydruku().Tytul);
    QPainter p(&svg);
    if (const QPicture* pic = StanWydruku().Strony.value(strona_ - 1))
        p.drawPicture(0, 0, *pic);
}

bool PokazPodgladWydruku()
{
    TePodgladWydruku window;
    window.exec();
    return window.Wydrukowano();
}
