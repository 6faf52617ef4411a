#include "printing/ui/Obrazek.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxReg.h"
#include "core/woxJednostki.h"
#include "ui/woxResample.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>
#include <memory>

namespace {

constexpr qint64 obrazekJeden = 10000;   // Currency units of 1.0

qint64 obrazekPolowyWGore(qint64 num, qint64 den)
{
    // floor(num / den + 1/2) for non-negative values
    return (2 * num + den) / (2 * den);
}

const QString obrazekOpcja = QStringLiteral("OBrazek-Zmiękczaj");

} // namespace

Currency PowiekszZoom(Currency Zoom)
{
    if (Zoom.units() > 10 * obrazekJeden)
        return Zoom;
    return Currency::fromUnits(obrazekPolowyWGore(Zoom.units() * 12, 10 * 1000) * 1000);
}

Currency PomniejszZoom(Currency Zoom)
{
    if (Zoom.units() < obrazekJeden / 10)
        return Zoom;
    return Currency::fromUnits(obrazekPolowyWGore(Zoom.units() * 10, 12 * 1000) * 1000);
}

Currency SkalaDopasowania(const QSize& Okno, const QSize& Obraz)
{
    if (Obraz.width() <= 0 || Obraz.height() <= 0)
        return Currency();
    const qint64 sx = qint64(Okno.width()) * obrazekJeden / Obraz.width();
    const qint64 sy = qint64(Okno.height()) * obrazekJeden / Obraz.height();
    return Currency::fromUnits(qMin(qMin(sx, sy), obrazekJeden));
}

QRect ProstokatObrazu(const QSize& Okno, const QSize& Obraz, Currency Zoom, const QPoint& Przesuniecie)
{
    qint64 scale = SkalaDopasowania(Okno, Obraz).units();
    if (Zoom.units() != 0)
        scale = scale * Zoom.units() / obrazekJeden;
    const int w = int(obrazekPolowyWGore(qint64(Obraz.width()) * scale, obrazekJeden));
    const int h = int(obrazekPolowyWGore(qint64(Obraz.height()) * scale, obrazekJeden));
    const int x = (Okno.width() - w) / 2;
    const int y = (Okno.height() - h) / 2;
    return QRect(x + Przesuniecie.x(), y + Przesuniecie.y(), w, h);
}

double WagaMitchella(double X) { return MitchellFilter(X); }

QImage PrzeskalujMitchell(const QImage& Obraz, const QSize& Rozmiar)
{
    return ResampleBitmap(Obraz, Rozmiar, MitchellFilter, 3).convertToFormat(QImage::Format_RGB32);
}

void Rozjasnij(QImage& Obraz, int Przesuniecie)
{
    if (Przesuniecie == 0 || Obraz.isNull())
        return;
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

void WczytajObrazy(const QStringList& Lista, QList<QImage>& Obrazy, int Indeks, const QString& Folder)
{
    while (Obrazy.size() < Lista.size())
        Obrazy << QImage();
    for (int i = 0; i < Lista.size(); ++i) {
        if ((Indeks != -1 && i != Indeks) || !Obrazy[i].isNull())
            continue;
        QString file = Lista[i];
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
    obszar->setAttribute(Qt::WA_OpaquePaintEvent);
    obszar->setMouseTracking(true);
    obszar->installEventFilter(this);
    body->addWidget(obszar, 1);
    pLista = new QWidget(this);
    auto* ll = new QVBoxLayout(pLista);
    ll->setContentsMargins(6, 6, 6, 6);
    lb = new QListWidget(pLista);
    lb->setIconSize(QSize(160, 120));
    lb->setCursor(Qt::PointingHandCursor);
    ll->addWidget(lb);
    pLista->setFixedWidth(200);
    body->addWidget(pLista);
    lay->addLayout(body, 1);
    connect(lb, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row < obrazy_.size() && !obrazy_[row].isNull() && row != biezacy_)
            pokaz(row);
    });

    pm = new QMenu(this);
    QAction* aLista = pm->addAction(QStringLiteral("Pokaż listę obrazów"));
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
    pm->addAction(QStringLiteral("Pełny ekran"), QKeySequence(Qt::Key_F11), this, [this] {
        if (isMaximized())
            showNormal();
        else
            showMaximized();
    });
    pm->addAction(QStringLiteral("Następny"), QKeySequence(Qt::Key_Left), this, [this] { Nastepny(); });
    pm->addAction(QStringLiteral("Poprzedni"), QKeySequence(Qt::Key_Right), this, [this] { Poprzedni(); });
    pm->addAction(QStringLiteral("Zamknij"), QKeySequence(Qt::Key_Escape), this, [this] { reject(); });
    addActions(pm->actions());
    connect(aNegatyw, &QAction::toggled, this, [this](bool on) { Negatyw = on; obszar->update(); });
    connect(aLupa, &QAction::toggled, this, [this](bool on) { Lupa = on; obszar->update(); });
    Zmiekczaj = CzytajOpcjeTakNie(obrazekOpcja, true);
    aZmiekczaj->setChecked(Zmiekczaj);
    connect(aZmiekczaj, &QAction::toggled, this, [this](bool on) {
        Zmiekczaj = on;
        wygladzony_ = false;
        obszar->update();
    });
    lbInfo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lbInfo, &QLabel::customContextMenuRequested, this, [this] { pm->popup(QCursor::pos()); });
    lbInfo->installEventFilter(this);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this] { pm->popup(QCursor::pos()); });
}

TeObrazek::~TeObrazek()
{
    ZapiszOpcjeTakNie(obrazekOpcja, Zmiekczaj);
    ++zadanie_;
    if (watek_) {
        watek_->wait();
        delete watek_.data();
    }
}

void TeObrazek::Ustaw(const QImage& Obraz, const QStringList& Lista, int Indeks)
{
    lista_ = Lista;
    obrazy_.clear();
    WczytajObrazy(lista_, obrazy_, -1, QString());
    lb->clear();
    for (int i = 0; i < lista_.size(); ++i) {
        auto* it = new QListWidgetItem(QFileInfo(lista_[i]).fileName(), lb);
        if (!obrazy_[i].isNull())
            it->setIcon(QIcon(QPixmap::fromImage(obrazy_[i].scaled(160, 120, Qt::KeepAspectRatio))));
    }
    pLista->setVisible(lista_.size() > 1);
    if (!Obraz.isNull()) {
        obraz_ = Obraz;
        biezacy_ = Indeks;
        odswiez();
    } else {
        pokaz(Indeks >= 0 && Indeks < obrazy_.size() ? Indeks : 0);
    }
}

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
    QStringList info;
    info << QString::number(double(obraz_.width()) * obraz_.height() / 1048576.0, 'f', 3) + QStringLiteral(" Mpx — ")
                + QString::number(obraz_.width()) + QStringLiteral("×") + QString::number(obraz_.height());
    if (biezacy_ >= 0 && biezacy_ < lista_.size() && QFileInfo(lista_[biezacy_]).isFile()) {
        const QDateTime t = QFileInfo(lista_[biezacy_]).lastModified();
        info << t.toString(QStringLiteral("dd-MM-yyyy hh:mm"));
        info << QString::number(biezacy_ + 1) + QStringLiteral(" z ") + QString::number(lista_.size());
    }
    lbInfo->setText(info.join(QStringLiteral(" — ")));
    lbZoom->setText(ZoomTekst());
    obszar->update();
}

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

void TeObrazek::Jasniej(int Krok)
{
    jasnosc_ += Krok;
    wygladz();
    CzekajNaWygladzenie();
    Rozjasnij(wyswietlany_, jasnosc_);
    lbZoom->setText(QString::number(jasnosc_));
    obszar->update();
}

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
    if (watek_) {
        watek_->wait();
    }
    watek_ = t;
    // the window keeps answering; the busy cursor says the sharper picture is on its way
    obszar->setCursor(Qt::BusyCursor);
    t->start();
}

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
    if (wygladzony_ && wyswietlany_.size() == prostokat_.size()) {
        p.drawImage(prostokat_.topLeft(), wyswietlany_);
    } else {
        p.drawImage(prostokat_, obraz_);
        const bool oneToOne = prostokat_.size() == obraz_.size();
        if (Zmiekczaj && !oneToOne && (!watek_ || watek_->isFinished()))
            QMetaObject::invokeMethod(this, [this] { wygladz(); }, Qt::QueuedConnection);
    }
    if (Lupa && prostokat_.contains(kursor_)) {
        const double scale = double(prostokat_.width()) / obraz_.width();
        const QPointF centre((kursor_.x() - prostokat_.left()) / scale, (kursor_.y() - prostokat_.top()) / scale);
        const double half = 64.0 / scale / 2.0;
        const QRect square(kursor_ - QPoint(64, 64), QSize(128, 128));
        p.drawImage(square, obraz_, QRectF(centre - QPointF(half, half), QSizeF(2 * half, 2 * half)));
        p.setPen(Qt::white);
        p.drawRect(square);
    }
    if (Negatyw) {
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.fillRect(all, Qt::white);
    }
}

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
        if (isMaximized())
            showNormal();
        else
            showMaximized();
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
