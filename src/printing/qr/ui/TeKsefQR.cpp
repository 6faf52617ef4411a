/*
 * Turns a link into a QR picture and keeps it fitted to the window. Typed links and the link given
 * to Pokaz both go through SetLink, which stores the link and has Odswiez encode it into Kod.
 * pokazObraz only rescales Kod to the label, so a resize needs no new encoding.
 */
#include "printing/qr/ui/TeKsefQR.h"

#include "printing/qr/woxKodQR.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QVBoxLayout>

TeKsefQR::TeKsefQR(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("eKsefQR"));
    setWindowTitle(QStringLiteral("Kod QR I  - weryfikacja faktury KSEF"));
    resize(520, 600);
    auto* layout = new QVBoxLayout(this);
    eLink = new QLineEdit(this);
    eLink->setPlaceholderText(QStringLiteral("Wklej łącze weryfikacyjne faktury z KSEF"));
    layout->addWidget(eLink);
    obraz = new QLabel(this);
    obraz->setAlignment(Qt::AlignCenter);
    obraz->setMinimumSize(120, 120);
    obraz->setStyleSheet(QStringLiteral("background: white;"));
    layout->addWidget(obraz, 1);
    // textEdited comes from the user's typing or pasting, not from setText, so SetLink can write
    // the edit without being called again.
    connect(eLink, &QLineEdit::textEdited, this, [this](const QString& t) { SetLink(t.trimmed()); });
}

void TeKsefQR::SetLink(const QString& Link)
{
    link_ = Link;
    // Comparing trimmed texts leaves the edit alone while the user types; setText would drop an
    // outer blank and move the cursor to the end.
    if (eLink->text().trimmed() != Link)
        eLink->setText(Link);
    Odswiez();
}

void TeKsefQR::Odswiez()
{
    // Level Q (2), margin 4 modules, 4 pixels a module: the code a phone reads off the screen.
    Kod = link_.isEmpty() ? QImage() : BitmapaKoduQR(link_, 2, 4, 4);
    pokazObraz();
}

void TeKsefQR::pokazObraz()
{
    if (Kod.isNull()) {
        obraz->clear();
        return;
    }
    // Whole multiples of the module keep the modules square and sharp; a window smaller than the
    // code shrinks it without smoothing.
    const QSize room = obraz->contentsRect().size();
    const int side = qMin(room.width(), room.height());
    // A 164 pixel code in a 500 pixel label gives 500 / 164 = 3, so it is drawn 492 pixels wide.
    int skala = qMax(1, side / Kod.width());
    QImage pokaz = Kod.scaled(Kod.width() * skala, Kod.height() * skala, Qt::KeepAspectRatio, Qt::FastTransformation);
    if (side > 0 && side < Kod.width())
        pokaz = Kod.scaled(side, side, Qt::KeepAspectRatio, Qt::FastTransformation);
    obraz->setPixmap(QPixmap::fromImage(pokaz));
}

void TeKsefQR::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    Odswiez();
}

void TeKsefQR::resizeEvent(QResizeEvent* event)
{
    TwoxForm::resizeEvent(event);
    pokazObraz();
}

void TeKsefQR::Pokaz(const QString& Link)
{
    TeKsefQR okno;
    okno.SetLink(Link);
    okno.exec();
}
