#include "mail/ui/TeEmail_KontoPocztowe.h"

#include "core/woxDefs.h"
#include "core/woxHTML.h"
#include "core/woxObjectList.h"
#include "mail/woxChilkat.h"
#include "ui/woxEdit.h"
#include "ui/woxHandlers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kontoCrLf = QStringLiteral("\r\n");

QComboBox* kontoListaEdycji(QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->installEventFilter(parent->window());
    return c;
}

} // namespace

TeEmail_KontoPocztowe::TeEmail_KontoPocztowe(TKontoPocztowe& Konto, QWidget* owner)
    : TwoxForm(owner), konto_(Konto), robocze_(Konto.Email())
{
    robocze_.SetTylkoWPamieci(true);
    setWindowTitle(QStringLiteral("Ustawienia konta pocztowego"));
    setObjectName(QStringLiteral("TeEmail_KontoPocztowe"));
    auto* main = new QVBoxLayout(this);

    auto* tytul = new QLabel(QStringLiteral("Ustawienia podstawowe"), this);
    QFont f = tytul->font();
    f.setBold(true);
    tytul->setFont(f);
    main->addWidget(tytul);
    auto* podstawowe = new QFormLayout;
    // both addresses are e-mail edits: a mistyped one shows its error while typed
    const auto adres = [this] {
        auto* e = new TwoxEdit(this);
        e->SetEditType(editEmail);
        return e;
    };
    eAdres = adres();
    eNadawca = new QLineEdit(this);
    eNazwa = new QLineEdit(this);
    eReplyTo = adres();
    podstawowe->addRow(QStringLiteral("Adres e-mail:"), eAdres);
    podstawowe->addRow(QStringLiteral("Nazwa nadawcy:"), eNadawca);
    podstawowe->addRow(QStringLiteral("Przyjazna nazwa w programie:"), eNazwa);
    podstawowe->addRow(QStringLiteral("Inny adres dla odpowiedzi:"), eReplyTo);
    main->addLayout(podstawowe);

    auto sekcja = [this, main](const QString& caption, QWidget*& panel) {
        auto* b = new QToolButton(this);
        b->setText(caption);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setArrowType(Qt::RightArrow);
        b->setAutoRaise(true);
        b->setCheckable(true);
        panel = new QWidget(this);
        panel->setVisible(false);
        QWidget* p = panel;
        connect(b, &QToolButton::toggled, this, [b, p](bool on) {
            p->setVisible(on);
            b->setArrowType(on ? Qt::DownArrow : Qt::RightArrow);
        });
        main->addWidget(b);
        main->addWidget(panel);
        return b;
    };

    lbSerwer = sekcja(QStringLiteral("Wysyłanie poczty"), pSerwer);
    auto* smtp = new QFormLayout(pSerwer);
    eSerwerSMTP = kontoListaEdycji(pSerwer);
    ePortSMTP = kontoListaEdycji(pSerwer);
    cbTLS1_3 = new QCheckBox(QStringLiteral("szyfrowanie TLS 1.3 (zalecane)"), pSerwer);
    cbTLS1_2 = new QCheckBox(QStringLiteral("szyfrowanie TLS 1.2 "), pSerwer);
    cbExplicit = new QCheckBox(QStringLiteral("STARTTLS (explicit)"), pSerwer);
    eLogin = new QLineEdit(pSerwer);
    eHaslo = new QLineEdit(pSerwer);
    eHaslo->setEchoMode(QLineEdit::Password);
    bPrzetestujSMTP = new QPushButton(QStringLiteral("Sprawdź"), pSerwer);
    smtp->addRow(QStringLiteral("Serwer SMTP:"), eSerwerSMTP);
    smtp->addRow(QStringLiteral("Port SMTP:"), ePortSMTP);
    smtp->addRow(QString(), cbTLS1_3);
    smtp->addRow(QString(), cbTLS1_2);
    smtp->addRow(QString(), cbExplicit);
    smtp->addRow(QStringLiteral("Login:"), eLogin);
    smtp->addRow(QStringLiteral("Hasło logowania:"), eHaslo);
    smtp->addRow(QString(), bPrzetestujSMTP);

    lbIMAP = sekcja(QStringLiteral("Zapisywanie poczty"), pIMAP);
    auto* imap = new QFormLayout(pIMAP);
    eSerwerIMAP = kontoListaEdycji(pIMAP);
    ePortIMAP = kontoListaEdycji(pIMAP);
    cbIMAP = new QCheckBox(QStringLiteral("używaj IMAP"), pIMAP);
    cbZapisujIMAP = new QCheckBox(QStringLiteral("zapisuj wysłane maile w folderze IMAP"), pIMAP);
    eFolderIMAP = kontoListaEdycji(pIMAP);
    bPrzetestujIMAP = new QPushButton(QStringLiteral("Sprawdź"), pIMAP);
    imap->addRow(QStringLiteral("Serwer IMAP:"), eSerwerIMAP);
    imap->addRow(QStringLiteral("Port IMAP:"), ePortIMAP);
    imap->addRow(QString(), cbIMAP);
    imap->addRow(QString(), cbZapisujIMAP);
    imap->addRow(QStringLiteral("Folder IMAP:"), eFolderIMAP);
    imap->addRow(QString(), bPrzetestujIMAP);

    main->addStretch(1);
    auto* dol = new QHBoxLayout;
    dol->addStretch(1);
    bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setDefault(true);
    dol->addWidget(bGotowe);
    main->addLayout(dol);

    for (QLineEdit* e : {eAdres, eNadawca, eNazwa, eReplyTo, eLogin, eHaslo})
        e->installEventFilter(this);
    connect(cbTLS1_3, &QCheckBox::clicked, this, [this] { cbTLS1_3Click(cbTLS1_3); });
    connect(cbTLS1_2, &QCheckBox::clicked, this, [this] { cbTLS1_3Click(cbTLS1_2); });
    connect(cbExplicit, &QCheckBox::clicked, this, [this] { cbExplicitClick(); });
    auto chronione = [](std::function<void()> fn) { return [fn] { RunHandler(fn); }; };
    connect(bPrzetestujSMTP, &QPushButton::clicked, this, chronione([this] { bPrzetestujSMTPClick(); }));
    connect(bPrzetestujIMAP, &QPushButton::clicked, this, chronione([this] { bPrzetestujIMAPClick(); }));
    connect(bGotowe, &QPushButton::clicked, this, chronione([this] { bGotoweClick(); }));
    resize(520, 640);
}

TeEmail_KontoPocztowe::~TeEmail_KontoPocztowe() = default;

bool TeEmail_KontoPocztowe::Edytuj(TKontoPocztowe& Konto)
{
    TeEmail_KontoPocztowe okno(Konto, QApplication::activeWindow());
    return okno.exec() == QDialog::Accepted;
}

bool TeEmail_KontoPocztowe::OdmowaDostawcy(const QString& Email)
{
    const QString e = Email.trimmed();
    return e.endsWith(QStringLiteral("@gmail.com"), Qt::CaseInsensitive)
        || e.endsWith(QStringLiteral("@icloud.com"), Qt::CaseInsensitive);
}

QString TeEmail_KontoPocztowe::NazwaZAdresu(const QString& Email)
{
    QString s = Email.section(QLatin1Char('@'), 0, 0);
    for (QChar c : {QLatin1Char('.'), QLatin1Char('-'), QLatin1Char('_')})
        s.replace(c, QLatin1Char(' '));
    QStringList words = s.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString& w : words)
        w = w.left(1).toUpper() + w.mid(1).toLower();
    return words.join(QLatin1Char(' '));
}

void TeEmail_KontoPocztowe::wypelnijListe(QComboBox* c, const QStringList& items)
{
    const QString text = c->currentText();
    c->clear();
    c->addItems(items);
    c->setCurrentText(text);
}

void TeEmail_KontoPocztowe::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (!pokazane_)
        FormShow();
}

void TeEmail_KontoPocztowe::FormShow()
{
    wypelnijListe(ePortSMTP, {QStringLiteral("465"), QStringLiteral("587"), QStringLiteral("25")});
    wypelnijListe(ePortIMAP, {QStringLiteral("993")});
    wypelnijListe(eSerwerSMTP, TKontoPocztowe::PodpowiedzSMTP(konto_.Email()));
    wypelnijListe(eSerwerIMAP, TKontoPocztowe::PodpowiedzIMAP(konto_.Email()));
    eHaslo->setText(konto_.GetHaslo());
    eAdres->setText(konto_.Email());
    eAdres->setReadOnly(konto_.Zapisane());
    eNadawca->setText(konto_.Nadawca());
    eNazwa->setText(konto_.Nazwa());
    eReplyTo->setText(konto_.ReplyTo());
    eSerwerSMTP->setCurrentText(konto_.Serwer);
    ePortSMTP->setCurrentText(konto_.Port);
    cbTLS1_3->setChecked(konto_.PoziomTLS == 2);
    cbTLS1_2->setChecked(konto_.PoziomTLS == 1);
    cbExplicit->setChecked(!konto_.Implicit);
    eLogin->setText(konto_.Login);
    eSerwerIMAP->setCurrentText(konto_.SerwerIMAP);
    ePortIMAP->setCurrentText(konto_.PortIMAP);
    cbIMAP->setChecked(konto_.IMAP);
    cbZapisujIMAP->setChecked(konto_.ZapiszSentDoIMAP);
    eFolderIMAP->setCurrentText(konto_.IMAP_FolderSent);
    lbSerwer->setChecked(false);
    lbIMAP->setChecked(false);
    _exit();
    pokazane_ = true;
}

bool TeEmail_KontoPocztowe::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut)
        RunHandler([this, watched] {
            if (watched == eAdres)
                eAdresExit();
            else if (pokazane_)
                _exit();
        });
    return TwoxForm::eventFilter(watched, event);
}

void TeEmail_KontoPocztowe::eAdresExit()
{
    if (!pokazane_)
        return;
    const QString adres = eAdres->text().trimmed();
    if (OdmowaDostawcy(adres)) {
        MsgInfoJoin({QStringLiteral("Dostawcy niektórych usług nie zezwalają na korzystanie z nich przez standardowe aplikacje "
                                    "korzystające z protokołu SMTP."),
                     QStringLiteral("Nie możesz wysyłać maili z programu za pośrednictwem tej usługi."),
                     QStringLiteral("Utwórz konto e-mail służącego wyłącznie do wysyłania maili z programu u dowolnego z "
                                    "niezależnych dostawców usług internetowych, który obsługuje SMTP.")});
        return;
    }
    wypelnijListe(eSerwerSMTP, TKontoPocztowe::PodpowiedzSMTP(adres));
    wypelnijListe(eSerwerIMAP, TKontoPocztowe::PodpowiedzIMAP(adres));
    if (eLogin->text().isEmpty())
        eLogin->setText(adres);
    if (!adres.isEmpty() && eNazwa->text().isEmpty())
        eNazwa->setText(NazwaZAdresu(adres));
    _exit();
}

void TeEmail_KontoPocztowe::_exit()
{
    if (IsValidEmail(eAdres->text().trimmed()) && !eNadawca->text().isEmpty() && !eNazwa->text().isEmpty())
        lbSerwer->setChecked(true);
    if (IsValidHostName(eSerwerSMTP->currentText().trimmed()) && !ePortSMTP->currentText().isEmpty()
        && !eLogin->text().isEmpty() && !eHaslo->text().isEmpty())
        lbIMAP->setChecked(true);
}

bool TeEmail_KontoPocztowe::PanelSerweraWidoczny() const
{
    return lbSerwer->isChecked();
}

bool TeEmail_KontoPocztowe::PanelIMAPWidoczny() const
{
    return lbIMAP->isChecked();
}

void TeEmail_KontoPocztowe::cbTLS1_3Click(QCheckBox* Clicked)
{
    if (!pokazane_)
        return;
    Q_UNUSED(Clicked);
    if (cbTLS1_3->isChecked())
        cbTLS1_2->setChecked(false);
    else if (cbTLS1_2->isChecked())
        cbTLS1_3->setChecked(false);
}

void TeEmail_KontoPocztowe::cbExplicitClick()
{
    if (!pokazane_)
        return;
    const QString port = ePortSMTP->currentText();
    if (cbExplicit->isChecked() && port != QLatin1String("587")) {
        if (MsgAskJoin({QStringLiteral("Połączenie szyfrowane STARTTLS wymaga z reguły portu"), QStringLiteral("587."), kontoCrLf,
                        QStringLiteral("Czy chcesz ustawić taki port?")}))
            ePortSMTP->setCurrentText(QStringLiteral("587"));
    } else if (!cbExplicit->isChecked() && port != QLatin1String("465")) {
        if (MsgAskJoin({QStringLiteral("Połączenie szyfrowane TLS wymaga z reguły portu"), QStringLiteral("465."), kontoCrLf,
                        QStringLiteral("Czy chcesz ustawić taki port?")}))
            ePortSMTP->setCurrentText(QStringLiteral("465"));
    }
}

void TeEmail_KontoPocztowe::PobierzDane(TKontoPocztowe& K)
{
    K.SetEmail(eAdres->text().trimmed());
    K.SetNazwa(eNazwa->text());
    K.SetNadawca(eNadawca->text());
    K.SetReplyTo(eReplyTo->text().trimmed());
    K.SetHaslo(eHaslo->text());
    K.Serwer = eSerwerSMTP->currentText().trimmed();
    K.Port = ePortSMTP->currentText().trimmed();
    K.Login = eLogin->text().trimmed();
    K.PoziomTLS = cbTLS1_3->isChecked() ? 2 : cbTLS1_2->isChecked() ? 1 : 0;
    K.Implicit = !cbExplicit->isChecked();
    K.SerwerIMAP = eSerwerIMAP->currentText().trimmed();
    K.PortIMAP = ePortIMAP->currentText().trimmed();
    K.IMAP = cbIMAP->isChecked();
    K.ZapiszSentDoIMAP = cbZapisujIMAP->isChecked();
    K.IMAP_FolderSent = eFolderIMAP->currentText().trimmed();
}

void TeEmail_KontoPocztowe::pokazWynik(QPushButton* b, bool ok)
{
    b->setIcon(QIcon(ok ? QStringLiteral(":/glyphs/B_CHECK_YES.png") : QStringLiteral(":/glyphs/B_CHECK_NO.png")));
    b->setProperty("wynikTestu", ok ? QStringLiteral("ok") : QStringLiteral("błąd"));
}

void TeEmail_KontoPocztowe::bPrzetestujSMTPClick()
{
    PobierzDane(robocze_);
    TwoxSprawdzSMTP r;
    {
        TWoxChilkat transport;
        transport.SprawdzSMTP(robocze_, r);
    }
    pokazWynik(bPrzetestujSMTP, r.Ok);
    if (r.Ok)
        return;
    WoxValues v{QStringLiteral("Sprawdzenie konta SMTP nie powiodło się."), kontoCrLf};
    if (r.ProblemPolaczenia)
        v << QStringLiteral("sprawdź adres i port serwera");
    if (r.ProblemLogowania)
        v << QStringLiteral("sprawdź login i hasło");
    v << kontoCrLf << r.Komunikat << kontoCrLf << kontoCrLf << robocze_.Szczegoly();
    MsgInfoJoin(v);
}

void TeEmail_KontoPocztowe::bPrzetestujIMAPClick()
{
    PobierzDane(robocze_);
    TwoxSprawdzIMAP r;
    {
        TWoxChilkat transport;
        transport.SprawdzIMAP(robocze_, r);
    }
    pokazWynik(bPrzetestujIMAP, r.Ok);
    if (r.Ok) {
        eFolderIMAP->clear();
        eFolderIMAP->addItems(QString(r.Foldery).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts));
        eFolderIMAP->setCurrentText(r.FolderSent);
        return;
    }
    cbIMAP->setChecked(false);
    WoxValues v{QStringLiteral("Sprawdzenie konta IMAP nie powiodło się."), kontoCrLf};
    if (r.ProblemPolaczenia)
        v << QStringLiteral("sprawdź adres i port serwera");
    if (r.ProblemLogowania)
        v << QStringLiteral("sprawdź login i hasło");
    v << kontoCrLf << r.Komunikat << kontoCrLf << kontoCrLf << robocze_.Szczegoly();
    MsgInfoJoin(v);
}

void TeEmail_KontoPocztowe::bGotoweClick()
{
    // The completeness question comes first: a "No" must leave the stored account untouched.
    PobierzDane(robocze_);
    if (!robocze_.Kompletne()
        && !MsgAskJoin({QStringLiteral("Czy chcesz kontynuować?"), kontoCrLf, QStringLiteral("Dane nie są kompletne!")}))
        return;
    const bool pierwsze = TKontoPocztowe::Konta().Count() == 0;
    PobierzDane(konto_);
    if (pierwsze)
        konto_.SetAktywneWybrane(true);
    konto_.Changed();
    accept();
}

void ZarejestrujOknoKonta()
{
    KontoHooks.EdytujKonto = [](TKontoPocztowe& konto) { return TeEmail_KontoPocztowe::Edytuj(konto); };
}
