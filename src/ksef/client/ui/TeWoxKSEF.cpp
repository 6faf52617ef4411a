/*
 * Runs the login window of one KSeF environment and holds the button and group-box helpers that it
 * and the signing dialog draw on. The static entry point refuses to open without a certificate
 * file and its key, then runs the window modally over the caller's profile. A click first checks
 * the certificate with the typed password and keeps the verdict; a second click passes profile,
 * password and verdict text to the signing dialog. The login state on screen is read back from the
 * profile after the window is shown, after a login and after a logout, so the widgets hold no
 * state of their own that could drift from it.
 */
#include "ksef/client/ui/TeWoxKSEF.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "core/woxJoin.h"
#include "ksef/client/ui/TeWoxKSEF_Zaloguj.h"
#include "ksef/client/ui/ksefPokaz.h"
#include "ui/web/Pomoc_Aktywna.h"
#include "ui/woxLabel.h"

#include <QCheckBox>
#include <QEvent>
#include <QImage>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSvgRenderer>
#include <QVBoxLayout>

// When set, Pokaz calls this in place of the modal loop, with the window already shown, and reads
// the outcome from result() afterwards.
std::function<void(TeWoxKSEF*)> TeWoxKSEF::ModalnyTest;

namespace {

const QString stanCrlf = QStringLiteral("\r\n");

QLineEdit* stanPole(QWidget* owner, QFormLayout* form, const char* nazwa, const QString& etykieta)
{
    auto* e = new QLineEdit(owner);
    e->setObjectName(QString::fromLatin1(nazwa));
    e->setReadOnly(true);
    form->addRow(etykieta, e);
    return e;
}

// A zero date means no date and gives an empty text, so the field stays blank instead of showing
// the calendar's starting day.
QString stanData(TDateTime d) { return d == 0 ? QString() : FormatDatePL(QStringLiteral("dd-mm-yyyy hh:nn"), d); }

} // namespace

// Rodzic owns the label, so callers keep the returned pointer but don't delete it. Uklad may be
// null, and then the caller places the label; Akcja may be empty, and then a click has nothing to
// run.
TWoxLabel* PrzyciskKSEF(QWidget* Rodzic, QLayout* Uklad, const char* Nazwa, const QString& Tekst, TWoxGlyph Glif,
                        std::function<void()> Akcja)
{
    auto* b = new TWoxLabel(Rodzic);
    b->setObjectName(QString::fromLatin1(Nazwa));
    b->SetButton(true);
    b->SetCaption(Tekst);
    b->SetGlyph(Glif);
    b->SetWordWrap(true);
    // Calling an empty std::function throws, so the handler is set only when there is an action.
    if (Akcja)
        b->OnClick = [Akcja = std::move(Akcja)](T_woxLabel*) { Akcja(); };
    if (Uklad)
        Uklad->addWidget(b);
    return b;
}

namespace {

// The group's glyph stands in the right end of its title band, kept there as the box resizes.
class GlifGrupyKSEF : public QObject {
public:
    // Both this helper and its label are children of the box and are destroyed with it; nobody has
    // to keep a pointer to the helper.
    explicit GlifGrupyKSEF(QGroupBox* g) : QObject(g), etykieta_(new QLabel(g))
    {
        // PokazGlifGrupyKSEF finds the helper by this exact name, so the two strings must change
        // together.
        setObjectName(QStringLiteral("glifGrupyKSEF"));
        etykieta_->setObjectName(QStringLiteral("glifGrupy"));
        // The label lies over the box, so mouse events are let through to what is beneath it.
        etykieta_->setAttribute(Qt::WA_TransparentForMouseEvents);
        g->installEventFilter(this);
    }
    // b_None and a glyph without an image both end with an empty, hidden label. The label is
    // fitted to its picture before poloz, which works out the position from the label's width.
    void Ustaw(TWoxGlyph Glif)
    {
        const QImage obraz = Glif == b_None ? QImage() : TwoxGly::Instance().Normal(Glif);
        etykieta_->setPixmap(obraz.isNull() ? QPixmap() : QPixmap::fromImage(obraz));
        etykieta_->setVisible(!obraz.isNull());
        etykieta_->adjustSize();
        poloz();
    }
    // Only watches: the base filter returns false, so the resize still reaches the box.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Resize)
            poloz();
        return QObject::eventFilter(o, e);
    }

private:
    // Keeps 8 pixels free at the right edge: a box 300 wide with a 24 wide label puts it at x =
    // 268. In a box too narrow for that, x stops at 0. Raising keeps the label above widgets added
    // to the box later.
    void poloz()
    {
        auto* g = static_cast<QGroupBox*>(parent());
        etykieta_->move(qMax(0, g->width() - etykieta_->width() - 8), 0);
        etykieta_->raise();
    }
    QLabel* etykieta_;
};

} // namespace

// The first call for a box creates the helper and later calls reuse it, so a box never collects a
// second label. The search covers direct children only; otherwise the helper of a nested group box
// could be taken for this one's.
void PokazGlifGrupyKSEF(QGroupBox* Grupa, TWoxGlyph Glif)
{
    if (!Grupa)
        return;
    // found by its name: the helper carries no meta-object of its own
    auto* glif = static_cast<GlifGrupyKSEF*>(Grupa->findChild<QObject*>(QStringLiteral("glifGrupyKSEF"), Qt::FindDirectChildrenOnly));
    if (!glif)
        glif = new GlifGrupyKSEF(Grupa);
    glif->Ustaw(Glif);
    // GlifGrupy reads the glyph back from this property, not from the picture.
    Grupa->setProperty("glif", int(Glif));
}

// The style sheet is replaced as a whole, so any other style set on the box earlier is lost. Being
// a QGroupBox rule, it also reaches group boxes nested inside.
void OznaczGrupeKSEF(QGroupBox* Grupa, TWoxGlyph Glif, TwoxColor Kolor)
{
    if (!Grupa)
        return;
    PokazGlifGrupyKSEF(Grupa, Glif);
    Grupa->setProperty("kolorVelto", int(Kolor));
    // The top margin makes the band in which the title stands; the title is positioned from the
    // margin, not from the border.
    Grupa->setStyleSheet(QStringLiteral("QGroupBox { border: 2px solid %1; border-radius: 6px; margin-top: 14px; padding-top: 6px; }"
                                        "QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; }")
                             .arg(ToQColor(WoxColorToColor(Kolor)).name()));
}

// A box that was never marked has no such property, and the value read is then 0.
TWoxGlyph GlifGrupy(const QGroupBox* Grupa) { return Grupa ? TWoxGlyph(Grupa->property("glif").toInt()) : b_None; }

TeWoxKSEF::TeWoxKSEF(TProfilKSEF& Profil_, int Srodowisko_, QWidget* owner)
    : TwoxForm(owner), Profil(Profil_), Srodowisko(Srodowisko_)
{
    // Profil is held by reference and must outlive the window.
    setObjectName(QStringLiteral("TeWoxKSEF"));
    setWindowTitle(QStringLiteral("woxKSEF - Logowanie do KSEF"));
    auto* lay = new QHBoxLayout(this);

    gbZaloguj = new QGroupBox(QStringLiteral("Zaloguj mnie do KSEF"), this);
    gbZaloguj->setObjectName(QStringLiteral("gbZaloguj"));
    auto* lz = new QVBoxLayout(gbZaloguj);
    auto* form = new QFormLayout;
    eSrodowisko = stanPole(gbZaloguj, form, "eSrodowisko", QStringLiteral("Środowisko KSEF:"));
    eNIP = stanPole(gbZaloguj, form, "eNIP", QStringLiteral("Kontekst NIP:"));
    ePlikCert = stanPole(gbZaloguj, form, "ePlikCert", QStringLiteral("Plik certyfikatu:"));
    lPlikCert = new QLabel(QStringLiteral("Potrzebny jest klucz prywatny."), gbZaloguj);
    lPlikCert->setObjectName(QStringLiteral("lPlikCert"));
    form->addRow(QString(), lPlikCert);
    eHaslo = new QLineEdit(gbZaloguj);
    eHaslo->setObjectName(QStringLiteral("eHaslo"));
    eHaslo->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Hasło klucza prywatnego:"), eHaslo);
    lz->addLayout(form);
    cbStalyIP = new QCheckBox(QStringLiteral("mam stały adres IP"), gbZaloguj);
    cbStalyIP->setObjectName(QStringLiteral("cbStalyIP"));
    lz->addWidget(cbStalyIP);
    lbJedenIpInfo = new QLabel(QStringLiteral("Autoryzacja na jeden adres IP zwiększa bezpieczeństwo logowania do KSEF. \n"
                                              "Zapytaj swojego dostawcę internetu o stały, osobisty adres IP. \n"
                                              "Jeśli masz zmienne IP, możesz zostać nagle wylogowany przez KSEF."),
                               gbZaloguj);
    lbJedenIpInfo->setObjectName(QStringLiteral("lbJedenIpInfo"));
    lbJedenIpInfo->setVisible(false);
    lz->addWidget(lbJedenIpInfo);
    mCertInfo = new QPlainTextEdit(gbZaloguj);
    mCertInfo->setObjectName(QStringLiteral("mCertInfo"));
    mCertInfo->setReadOnly(true);
    mCertInfo->setMinimumHeight(90);
    lz->addWidget(mCertInfo);
    bUzyjCertyfikatu = PrzyciskKSEF(gbZaloguj, lz, "bUzyjCertyfikatu", QStringLiteral("Użyj tego certyfikatu"), b_Klucze,
                                    [this] { bUzyjCertyfikatuClick(); });
    bZalogujSieCertyfikatem = PrzyciskKSEF(gbZaloguj, lz, "bZalogujSieCertyfikatem", QStringLiteral("Zaloguj się tym certyfikatem"),
                                           TProfilKSEF::GlifApi(Srodowisko), [this] { bZalogujSieCertyfikatemClick(); });
    bPomoc = PrzyciskKSEF(gbZaloguj, lz, "bPomoc", QStringLiteral("Jak to działa?"), b_Help, [this] { bPomocClick(); });
    lay->addWidget(gbZaloguj, 3);

    gbZalogowany = new QGroupBox(QStringLiteral("KSEF"), this);
    gbZalogowany->setObjectName(QStringLiteral("gbZalogowany"));
    auto* ls = new QVBoxLayout(gbZalogowany);
    auto* fs = new QFormLayout;
    eRefNumber = stanPole(gbZalogowany, fs, "eRefNumber", QStringLiteral("Identyfikator zalogowania"));
    eZalogowanyDo = stanPole(gbZalogowany, fs, "eZalogowanyDo", QStringLiteral("Zalogowany do:"));
    ls->addLayout(fs);
    bWyloguj = PrzyciskKSEF(gbZalogowany, ls, "bWyloguj", QStringLiteral("Wyloguj"), b_Zamknij, [this] { bWylogujClick(); });
    ls->addStretch(1);
    // the picture of the authorisation page, in its lower right corner
    auto* obraz = new QLabel(gbZalogowany);
    obraz->setObjectName(QStringLiteral("Obraz"));
    obraz->setFixedSize(120, 120);
    // The picture is drawn in physical pixels and only then given its ratio: at a ratio of 2 the
    // pixmap is 240 by 240 and still fills the 120 by 120 label, without blur.
    QPixmap piksele(120 * devicePixelRatio(), 120 * devicePixelRatio());
    // A new pixmap has undefined contents, so it is cleared before the drawing goes on top.
    piksele.fill(Qt::transparent);
    QPainter malarz(&piksele);
    QSvgRenderer(QStringLiteral(":/ksef/autoryzacja.svg")).render(&malarz);
    // Painting has to end before the pixmap is changed and handed to the label.
    malarz.end();
    piksele.setDevicePixelRatio(devicePixelRatio());
    obraz->setPixmap(piksele);
    ls->addWidget(obraz, 0, Qt::AlignRight | Qt::AlignBottom);
    lay->addWidget(gbZalogowany, 2);

    eSrodowisko->setText(TProfilKSEF::OpisSrodowiska(Srodowisko));
    eNIP->setText(Profil.NIP());
    ePlikCert->setText(Profil.PlikCertyfikatu(Srodowisko, false));
    const bool klucz = Profil.JestPlikKlucza(Srodowisko, false);
    lPlikCert->setText(klucz ? QStringLiteral("Masz klucz prywatny do tego certyfikatu.") : QStringLiteral("- brakuje klucza prywatnego!"));
    // Needs a configured file name and a key; the password is asked for only at the click.
    bUzyjCertyfikatu->setEnabled(!ePlikCert->text().isEmpty() && klucz);
    // Stays off until bUzyjCertyfikatuClick gets a good verdict.
    bZalogujSieCertyfikatem->setEnabled(false);
    OznaczGrupeKSEF(gbZaloguj, TProfilKSEF::GlifSrodowiska(Srodowisko), TProfilKSEF::KolorSrodowiska(Srodowisko));
    OznaczGrupeKSEF(gbZalogowany, TProfilKSEF::GlifSrodowiska(Srodowisko), TProfilKSEF::KolorSrodowiska(Srodowisko));
    connect(cbStalyIP, &QCheckBox::toggled, lbJedenIpInfo, &QLabel::setVisible);
    resize(860, 460);
    // Has to come after the widgets are built, as it writes to both groups.
    OdswiezStan();
}

void TeWoxKSEF::showEvent(QShowEvent* e)
{
    TwoxForm::showEvent(e);
    OdswiezStan();
}

// Exactly one of the two groups is enabled. Enabling the login group does not wake a button that
// was disabled by itself, so the login button keeps the state given by the certificate check.
void TeWoxKSEF::OdswiezStan()
{
    TStatusPolaczeniaProfiluKSEF s;
    Profil.GetTokeny(Srodowisko, s);
    eRefNumber->setText(s.refNumber);
    eZalogowanyDo->setText(stanData(s.refDo));
    gbZaloguj->setEnabled(!s.Zalogowany);
    gbZalogowany->setEnabled(s.Zalogowany);
    bWyloguj->setEnabled(s.Zalogowany);
}

// The verdict stays in Sprawdzenie, which the login click tests later. An empty password aborts
// before the profile is asked, leaving the earlier verdict as it was.
void TeWoxKSEF::bUzyjCertyfikatuClick()
{
    if (eHaslo->text().isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Podanie hasła jest konieczne do użycia certyfikatu!")});
    Profil.SprawdzCertyfikatLogowania(Srodowisko, eHaslo->text(), Sprawdzenie);
    // Identifier, description and error each start on their own line; the signing dialog later
    // shows this same text.
    mCertInfo->setPlainText(JoinScalarValues({Sprawdzenie.Identyfikator, stanCrlf, Sprawdzenie.Opis, stanCrlf, Sprawdzenie.Blad}));
    UstawKolorVelto(mCertInfo, Sprawdzenie.OK ? cZielony_jasniejszy_Velto : cZolty_Velto);
    if (Sprawdzenie.OK)
        bUzyjCertyfikatu->SetGlyph(b_OK);
    bZalogujSieCertyfikatem->setEnabled(Sprawdzenie.OK);
}

// Repeats the checks behind the button's enabled state, because the method is public and can be
// called without the button.
void TeWoxKSEF::bZalogujSieCertyfikatemClick()
{
    if (eHaslo->text().isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Uzupełnij wymagane pola!"), stanCrlf, QStringLiteral("Hasło klucza prywatnego")});
    if (!Sprawdzenie.OK)
        MsgErrorAbortJoin({QStringLiteral("Trzeba użyć prawidłowego certyfikatu, aby móc się zalogować!")});
    // Returns once the signing dialog has closed, whether or not the login succeeded, so the state
    // is read again in both cases.
    TeWoxKSEF_Demo::Zaloguj(Profil, Srodowisko, Wynik, mCertInfo->toPlainText(), cbStalyIP->isChecked(), eHaslo->text());
    OdswiezStan();
}

// An aborted logout refreshes the window too, then passes the abort on, so that the button's label
// still learns of it.
void TeWoxKSEF::bWylogujClick()
{
    try {
        Profil.Wyloguj(Srodowisko);
    } catch (const EAbort&) {
        OdswiezStan();
        throw;
    }
    OdswiezStan();
}

void TeWoxKSEF::bPomocClick() { TePomoc_Aktywna::PokazPDF(QStringLiteral("ksef/ksef-etap-trzeci.pdf")); }

// The null test comes first in the condition, as the key test after it uses the pointer. The
// certificate must exist as a file on disk, not just be named in the profile.
bool TeWoxKSEF::Pokaz(TProfilKSEF* Profil, int Srodowisko)
{
    const QString cert = Profil ? Profil->PlikCertyfikatu(Srodowisko, false) : QString();
    if (!Profil || cert.isEmpty() || !QFileInfo(cert).isFile() || !Profil->JestPlikKlucza(Srodowisko, false))
        MsgErrorAbortJoin({QStringLiteral("Brak danych certyfikatu. Skonfiguruj najpierw do końca swój profil KSEF w module PROFILE KSEF.")});
    TeWoxKSEF f(*Profil, Srodowisko);
    int wynik;
    if (ModalnyTest) {
        f.show();
        ModalnyTest(&f);
        wynik = f.result();
    } else {
        wynik = f.exec();
    }
    return wynik == QDialog::Accepted;
}
