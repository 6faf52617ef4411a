/*
 * A window that judges a KSeF number while it is being typed. Rodzaj picks the kind: 2 a UPO
 * number, 3 a session number, another value an invoice number. The text is copied from the edit
 * into Numer after a pause or on the button; Sprawdz then has Ocena turn it into a message and a
 * face, and PokazWynik shows both. The five faces are made at the start, and the one matching the
 * verdict is visible.
 */
#include "ksef/client/ui/KSEF_numer.h"

#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxJoin.h"
#include "core/woxOdmiana.h"
#include "registers/algo.h"
#include "registers/algoKSEF.h"
#include "ui/woxEdit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

std::function<void(TeKSEFnumer*)> TeKSEFnumer::ModalnyTest;

namespace {

// The index is the numeric value of Obrazek, here and in the colours and mouths of numerTwarz, so
// the three tables and the enumeration must keep the same order.
const char* const numerNazwyEmot[5] = {"emotBrakuje", "emotFullOK", "emotNieOK", "emotZle", "emotBardzoZle"};

// A face: colour by the verdict, the mouth bent up, flat or down.
QPixmap numerTwarz(int i)
{
    static const QColor kolory[5] = {QColor(0xB0, 0xB0, 0xB0), QColor(0x2E, 0xA0, 0x4A), QColor(0xE0, 0x9A, 0x1A),
                                     QColor(0xE0, 0x60, 0x20), QColor(0xC0, 0x1E, 0x1E)};
    static const int usta[5] = {0, 1, 0, -1, -1};
    QPixmap p(64, 64);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(kolory[i]);
    g.setPen(QPen(Qt::black, 2));
    g.drawEllipse(4, 4, 56, 56);
    g.setBrush(Qt::black);
    g.drawEllipse(20, 22, 6, 6);
    g.drawEllipse(38, 22, 6, 6);
    g.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree from three o'clock, positive ones
    // anticlockwise. A smile starts at -30 and turns by -120 degrees along the bottom of its box;
    // a frown goes from 30 by 120 along the top. The frown's box lies 12 pixels lower, so both
    // mouths sit at a similar height.
    if (usta[i] == 0)
        g.drawLine(22, 44, 42, 44);
    else
        g.drawArc(20, usta[i] > 0 ? 30 : 42, 24, 16, usta[i] > 0 ? -30 * 16 : 30 * 16, usta[i] > 0 ? -120 * 16 : 120 * 16);
    return p;
}

QString numerData(TDateTime d)
{
    return JoinScalarValues({QStringLiteral("Data:"), FormatDatePL(QStringLiteral("d-mm-yyyy"), d), WrapInParentheses(ElapsedText(0, d))});
}

QString numerDlugosc(int n)
{
    return JoinScalarValues({QStringLiteral("numer musi mieć dokładnie"), n, QStringLiteral("znaków")});
}

} // namespace

TeKSEFnumer::TeKSEFnumer(int Rodzaj_, QWidget* owner) : TwoxForm(owner), Rodzaj(Rodzaj_)
{
    setObjectName(QStringLiteral("TeKSEFnumer"));
    setWindowTitle(QStringLiteral("Weryfikacja numeru KSEF"));
    auto* lay = new QHBoxLayout(this);
    auto* obrazki = new QVBoxLayout;
    for (int i = 0; i < 5; ++i) {
        emot[i] = new QLabel(this);
        emot[i]->setObjectName(QString::fromLatin1(numerNazwyEmot[i]));
        emot[i]->setPixmap(numerTwarz(i));
        emot[i]->setFixedSize(64, 64);
        obrazki->addWidget(emot[i]);
        emot[i]->hide();
    }
    obrazki->addStretch();
    lay->addLayout(obrazki);
    auto* prawa = new QVBoxLayout;
    lbNumer = new QLabel(QStringLiteral("Numer KSEF:"), this);
    eNumerKSEF = new T_woxEdit(this);
    eNumerKSEF->setObjectName(QStringLiteral("eNumerKSEF"));
    eNumerKSEF->SetRequired(true);
    eNumerKSEF->setPlaceholderText(QStringLiteral("wpisz lub wklej numer KSEF"));
    eNumerKSEF->setMinimumWidth(560);
    prawa->addWidget(lbNumer);
    prawa->addWidget(eNumerKSEF);
    prawa->addWidget(new QLabel(QStringLiteral("Wynik sprawdzenia:"), this));
    mWynik = new QPlainTextEdit(QStringLiteral("- wynik"), this);
    mWynik->setObjectName(QStringLiteral("mWynik"));
    mWynik->setReadOnly(true);
    mWynik->setFont(QFont(QStringLiteral("IBM Plex Sans")));
    prawa->addWidget(mWynik, 1);
    bSprawdz = new QPushButton(QStringLiteral("Sprawdź"), this);
    bSprawdz->setObjectName(QStringLiteral("bSprawdz"));
    prawa->addWidget(bSprawdz, 0, Qt::AlignRight);
    lay->addLayout(prawa, 1);

    // The limit is the longest form accepted: 77 for a UPO, although 40 is valid too, 36 for a
    // session and 35 for an invoice. It does not stop shorter text, so Ocena tests the lengths
    // again, and a new length must be changed in both places.
    switch (Rodzaj) {
    case 2:
        // a UPO name and a session number are no invoice numbers: the window's own check judges them
        lbNumer->setText(QStringLiteral("Numer UPO"));
        eNumerKSEF->setMaxLength(77);
        eNumerKSEF->SetAlgo(algoNic);
        break;
    case 3:
        lbNumer->setText(QStringLiteral("Numer sesji"));
        eNumerKSEF->setMaxLength(36);
        eNumerKSEF->SetAlgo(algoNic);
        break;
    default:
        lbNumer->setText(QStringLiteral("Numer faktury KSEF"));
        eNumerKSEF->setMaxLength(35);
        eNumerKSEF->SetAlgo(algoFakturaKSEF);
        break;
    }
    // typing is checked after a short pause, a paste at once after it
    zwloka_ = new QTimer(this);
    zwloka_->setSingleShot(true);
    zwloka_->setInterval(300);
    // Each change of text starts the timer afresh, so the check runs once, 300 ms after the last
    // keystroke. The text is copied first because Sprawdz reads Numer and never the edit.
    connect(zwloka_, &QTimer::timeout, this, [this] {
        Numer = eNumerKSEF->text();
        Sprawdz();
    });
    connect(eNumerKSEF, &QLineEdit::textChanged, this, [this] { zwloka_->start(); });
    connect(bSprawdz, &QPushButton::clicked, this, [this] {
        Numer = eNumerKSEF->text();
        Sprawdz();
    });
    resize(720, 340);
    Sprawdz();
}

QString TeKSEFnumer::OpisFirmy(const QString& NIP)
{
    // An empty answer means that no lookup was made: the NIP failed its check or no lookup
    // function is installed. A lookup that ran without success gives a text instead.
    if (!SprawdzAlgo(algoNIPpl, NIP) || !PobierzDaneRegonProc)
        return {};
    TRegonResult r;
    PobierzDaneRegonProc(NIP, 40, r);
    if (!r.OK)
        return QStringLiteral("- nie rozpoznałem firmy");
    const QString nazwa = !r.Dane.Nazwa.isEmpty() ? r.Dane.Nazwa : r.Dane.NazwaKrotka;
    return JoinScalarValues({nazwa, r.Dane.Miasto});
}

// Wynik is set on every path before the return. The tests go from coarse to fine, first empty,
// then length, then the parts, so Podziel only gets text of an accepted length.
QString TeKSEFnumer::Ocena(int Rodzaj_, const QString& Numer_, Obrazek& Wynik)
{
    const QString crlf = QStringLiteral("\r\n");
    if (Numer_.isEmpty()) {
        Wynik = emotBrakuje;
        return QStringLiteral("Podaj pełny numer");
    }
    if (Rodzaj_ == 2) {
        if (Numer_.size() != 40 && Numer_.size() != 77) {
            Wynik = emotNieOK;
            return QStringLiteral("numer UPO ma 40 znaków (UPO zbiorcze) albo 77 znaków (UPO do faktury)");
        }
        const TNumerUpoKSEFrec u = TNumerUpoKSEF::Podziel(Numer_);
        if (!u.Poprawny) {
            Wynik = emotZle;
            return QStringLiteral("To nie jest prawidłowy numer UPO KSEF");
        }
        Wynik = emotFullOK;
        return QStringLiteral("Prawidłowy numer UPO KSEF.") + crlf
               + JoinScalarValues({QStringLiteral("Sesja"), TNumerKSEF::OpisTypuSesji(u.TypSesji)}) + crlf
               + JoinScalarValues({QStringLiteral("UPO"), TNumerUpoKSEF::OpisTypuUPO(u.Rodzaj)}) + crlf + numerData(u.Data);
    }
    if (Rodzaj_ == 3) {
        if (Numer_.size() != 36) {
            Wynik = emotNieOK;
            return numerDlugosc(36);
        }
        const TNumerRefKSEFrec r = TNumerRefKSEF::Podziel(Numer_);
        if (!r.Poprawny) {
            Wynik = emotZle;
            return QStringLiteral("To nie jest prawidłowy numer sesji KSEF");
        }
        Wynik = emotFullOK;
        return QStringLiteral("Prawidłowy numer sesji KSEF.") + crlf
               + JoinScalarValues({QStringLiteral("Sesja"), TNumerKSEF::OpisTypuSesji(TNumerRefKSEF::TypSesji(Numer_))}) + crlf
               + numerData(r.Data);
    }
    if (Numer_.size() != 35) {
        Wynik = emotNieOK;
        return numerDlugosc(35);
    }
    const TNumerKSEFrec k = TNumerKSEF::Podziel(Numer_);
    const quint8 wszystkie = quint8(TTestKSEF::NIP) | quint8(TTestKSEF::Data) | quint8(TTestKSEF::Seria) | quint8(TTestKSEF::Suma);
    // Testy holds one bit for each part that passed, and all four must be there. The company is
    // looked up only in this branch, so an incomplete or wrong number causes no query.
    if ((k.Testy & wszystkie) == wszystkie) {
        Wynik = emotFullOK;
        return QStringLiteral("To jest prawidłowy numer KSEF") + crlf
               + JoinScalarValues({QStringLiteral("NIP:"), k.NIP, WrapInParentheses(OpisFirmy(k.NIP))}) + crlf + numerData(k.Data);
    }
    if (k.Testy == 0) {
        Wynik = emotNieOK;
        return QStringLiteral("To nie jest numer KSEF");
    }
    // Reached with some bits set but not all. With the checksum right and the date wrong, the
    // verdict is emotZle; with NIP, date and series right but no Suma bit, control falls through
    // to emotBardzoZle.
    if (k.Testy & quint8(TTestKSEF::Suma)) {
        Wynik = emotZle;
        return QStringLiteral("To nie jest prawidłowy numer KSEF");
    }
    Wynik = emotBardzoZle;
    return QStringLiteral("Nie zgadza się liczba kontrolna.");
}

void TeKSEFnumer::Sprawdz()
{
    Obrazek o = emotBrakuje;
    const QString k = Ocena(Rodzaj, Numer, o);
    Pokazany = o;
    PokazWynik(k);
}

void TeKSEFnumer::PokazWynik(const QString& Komunikat)
{
    // The time of the check closes the text, so checking the same number again still leaves a
    // visible trace.
    mWynik->setPlainText(JoinScalarValues({QStringLiteral("Numer"), Numer}) + QStringLiteral("\n") + Komunikat + QStringLiteral("\n")
                         + FormatDatePL(QStringLiteral("dd-mm-yyyy hh:nn:ss"), Now()));
    for (int i = 0; i < 5; ++i)
        emot[i]->setVisible(i == int(Pokazany));
}

void TeKSEFnumer::Pokaz(int Rodzaj)
{
    // Kind 0 opens no window at all, although the constructor would treat it as an invoice number.
    if (Rodzaj == 0)
        return;
    TeKSEFnumer f(Rodzaj);
    f.AdjustBounds();
    if (ModalnyTest) {
        f.show();
        ModalnyTest(&f);
        return;
    }
    f.exec();
}
