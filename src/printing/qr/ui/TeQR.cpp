/*
 * Shows the code of a payment text beside its decoded fields and lets the user change the stored
 * options 46 (quality) and 47 (pixel size). The picture is made from the stored options, not from
 * the sliders, so a moved slider first goes through ZapiszUstawienia and only then through
 * Odswiez. Pokaz runs the dialog modally for one text.
 */
#include "printing/qr/ui/TeQR.h"

#include "core/Ustawienia.h"
#include "core/woxDefs.h"
#include "core/woxKwoty.h"
#include "printing/qr/woxKodQR.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

namespace {

QSlider* qrSuwak(QWidget* parent, const char* name)
{
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(QString::fromLatin1(name));
    // The slider positions are the stored option values themselves, so they are written and read
    // back without any conversion.
    s->setRange(1, 4);
    s->setSingleStep(1);
    s->setPageStep(1);
    s->setTickPosition(QSlider::TicksBelow);
    return s;
}

} // namespace

TeQROkno::TeQROkno(const QString& Tekst, QWidget* parent) : QDialog(parent), tekst_(Tekst)
{
    setWindowTitle(QStringLiteral("Kod QR"));
    resize(760, 520);
    auto* main = new QHBoxLayout(this);
    auto* scroll = new QScrollArea(this);
    scroll->setAlignment(Qt::AlignCenter);
    scroll->setStyleSheet(QStringLiteral("background: white;"));
    obraz = new QLabel(scroll);
    obraz->setAlignment(Qt::AlignCenter);
    scroll->setWidget(obraz);
    // The label grows to fill the viewport and centres a small code in it; a code larger than the
    // viewport gets scroll bars instead of being shrunk.
    scroll->setWidgetResizable(true);
    main->addWidget(scroll, 1);
    auto* right = new QVBoxLayout();
    auto* opis = new QLabel(QStringLiteral("Kod QR umożliwia zlecenie szybkiego przelewu w aplikacji banku. Jeśli telefon "
                                           "nie odczytuje kodu z wydruku, zwiększ wielkość piksela albo jakość kodu i "
                                           "sprawdź kod telefonem przed wysłaniem dokumentu."),
                            this);
    opis->setWordWrap(true);
    right->addWidget(opis);
    memo = new QPlainTextEdit(this);
    memo->setReadOnly(true);
    right->addWidget(memo, 1);
    right->addWidget(new QLabel(QStringLiteral("Jakość kodu (odporność na błędy):"), this));
    tbJakosc = qrSuwak(this, "tbJakosc");
    right->addWidget(tbJakosc);
    right->addWidget(new QLabel(QStringLiteral("Wielkość piksela (rozmiar kodu):"), this));
    tbPiksel = qrSuwak(this, "tbPiksel");
    right->addWidget(tbPiksel);
    bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    right->addWidget(bGotowe, 0, Qt::AlignRight);
    main->addLayout(right, 1);

    const int jakosc = OpcjaLiczba(46);
    // An option outside 1 to 4 shows as 3, the same quality PoziomKoduQRzUstawien falls back to
    // (level Q).
    tbJakosc->setValue(jakosc >= 1 && jakosc <= 4 ? jakosc : 3);
    const int piksel = OpcjaLiczba(47);
    tbPiksel->setValue(piksel >= 1 && piksel <= 4 ? piksel : 1);
    // The first picture is made before the sliders are connected, so setting their start values
    // above writes nothing to the options.
    Odswiez();
    wypelnione_ = true;
    // A moved bar applies at once: every code of the identity uses it from now on.
    for (QSlider* s : {tbJakosc, tbPiksel})
        connect(s, &QSlider::valueChanged, this, [this] {
            if (!wypelnione_)
                return;
            ZapiszUstawienia();
            Odswiez();
        });
    connect(bGotowe, &QPushButton::clicked, this, [this] {
        // This stores the shown positions even when no slider was moved, so an option that was out
        // of range gets a value from 1 to 4 here.
        ZapiszUstawienia();
        accept();
    });
}

void TeQROkno::ZapiszUstawienia()
{
    // Without a settings object nothing is stored, and the picture keeps following whatever
    // OpcjaLiczba returns.
    if (TUstawieniaBase* u = Ustawienia()) {
        u->SetStr(46, QString::number(tbJakosc->value()));
        u->SetStr(47, QString::number(tbPiksel->value()));
    }
}

void TeQROkno::Odswiez()
{
    Kod = BitmapaKoduQRzUstawien(tekst_);
    // When the text cannot be encoded Kod is null and the label goes blank, while the description
    // below is still filled.
    obraz->setPixmap(QPixmap::fromImage(Kod));
    // The parsed fields are cut to their lengths, so the raw text is listed first: a payee longer
    // than 20 characters is whole there and shortened in its own line.
    const TDaneKoduQR d = TeQR::RozbierzKod(tekst_);
    memo->setPlainText(QStringList{QStringLiteral("Treść tekstowa kodu QR:"), tekst_,
                                   QStringLiteral("Odbiorca: ") + d.Odbiorca,
                                   QStringLiteral("NIP odbiorcy: ") + d.NIPOdbiorcy,
                                   QStringLiteral("Kod kraju: ") + d.KodKraju,
                                   QStringLiteral("Numer konta: ") + d.KontoOdbiorcy,
                                   QStringLiteral("Kwota wpłaty: ") + ZlotyText(false, d.KwotaWplaty),
                                   QStringLiteral("Tytułem: ") + d.Tytul, QString(), QStringLiteral("Ustawienia:"),
                                   QStringLiteral("Jakość kodu: ") + QString::number(tbJakosc->value()),
                                   QStringLiteral("Wielkość piksela: ") + QString::number(tbPiksel->value())}
                           .join(QLatin1Char('\n')));
}

bool TeQR::Pokaz(const QString& Tekst)
{
    // The error call must not return, as nothing else here keeps the dialog from opening on an
    // empty text.
    if (Tekst.isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Nie podano kodu QR! ")});
    TeQROkno okno(Tekst);
    return okno.exec() == QDialog::Accepted;
}
