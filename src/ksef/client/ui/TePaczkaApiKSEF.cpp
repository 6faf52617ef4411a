/*
 * Holds two dialogs. The first shows one logged API call, steps through the store of calls, and
 * masks tokens and drops the authorization header before display. The second fetches the
 * Ministry's two certificates for an environment, keeps the last result in memory, saves them as
 * PEM files and shows them. In both, a single Odswiez repaints everything from the current state,
 * so handlers change the state first and then call it.
 */
#include "ksef/client/ui/TePaczkaApiKSEF.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFileInfo.h"
#include "core/woxFolder.h"
#include "core/woxJoin.h"
#include "ksef/client/ksefProfil.h"
#include "ksef/client/ui/TeWoxKSEF.h"
#include "ksef/client/ui/ksefPokaz.h"
#include "ksef/client/woxSgcHelpers.h"
#include "store/woxBazaX1.h"
#include "ui/woxColor.h"
#include "ui/woxLabel.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryFile>
#include <QVBoxLayout>
#include <QVariant>

std::function<void(TePaczkaApiKSEF*)> TePaczkaApiKSEF::ModalnyTest;
std::function<void(TeWoxKSEF_CertyfikatyMF*)> TeWoxKSEF_CertyfikatyMF::ModalnyTest;

namespace {

QString paczkaData(TDateTime d) { return d == 0 ? QString() : FormatDatePL(QStringLiteral("dd-mm-yyyy hh:nn:ss"), d); }

} // namespace

// ---- the logged-call viewer ----

QString TePaczkaApiKSEF::MaskujNaglowek(const QString& Naglowek)
{
    // Drops the whole header line when the name before its first colon is Authorization, whatever
    // the case or surrounding spaces. "authorization : abc" disappears, while "Accept: x" stays.
    // Either kind of line break is accepted and the result is joined with CRLF.
    QStringList linie;
    for (const QString& l : Naglowek.split(QRegularExpression(QStringLiteral("\r?\n"))))
        if (l.section(QLatin1Char(':'), 0, 0).trimmed().compare(QLatin1String("Authorization"), Qt::CaseInsensitive) != 0)
            linie << l;
    return linie.join(QStringLiteral("\r\n"));
}

QString TePaczkaApiKSEF::MaskujOdpowiedz(const QString& Tresc) { return TNawigacjaKSEF::MaskujTokeny(Tresc); }

// The entry comes in as a reference but is kept as a pointer, because the navigation buttons point
// it at other entries. It is not owned here.
TePaczkaApiKSEF::TePaczkaApiKSEF(TNawigacjaKSEF& Wpis_, QWidget* owner) : TwoxForm(owner), Wpis(&Wpis_)
{
    setWindowTitle(QStringLiteral("Paczka API KSEF"));
    auto* lay = new QVBoxLayout(this);
    auto* nav = new QHBoxLayout;
    bPrev = new QPushButton(QStringLiteral("« poprzednia"), this);
    bPrev->setObjectName(QStringLiteral("bPrev"));
    lbKtora = new QLabel(this);
    lbKtora->setObjectName(QStringLiteral("lbKtora"));
    bNext = new QPushButton(QStringLiteral("następna »"), this);
    bNext->setObjectName(QStringLiteral("bNext"));
    nav->addWidget(bPrev);
    nav->addWidget(lbKtora, 1, Qt::AlignCenter);
    nav->addWidget(bNext);
    lay->addLayout(nav);
    auto* form = new QFormLayout;
    // The name doubles as the key in Pola, or in Teksty for the multi-line fields below. Odswiez
    // finds the control by that same string, so a rename has to be made in both places.
    auto pole = [this, form](const char* nazwa, const QString& etykieta) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nazwa));
        e->setReadOnly(true);
        form->addRow(etykieta, e);
        Pola[QString::fromLatin1(nazwa)] = e;
    };
    auto tekst = [this, form](const char* nazwa, const QString& etykieta) {
        auto* e = new QPlainTextEdit(this);
        e->setObjectName(QString::fromLatin1(nazwa));
        e->setReadOnly(true);
        e->setMaximumHeight(90);
        form->addRow(etykieta, e);
        Teksty[QString::fromLatin1(nazwa)] = e;
    };
    pole("eNIP", QStringLiteral("Kontekst NIP:"));
    pole("eDataCzas", QStringLiteral("Data i czas:"));
    pole("eLoginRef", QStringLiteral("ID zalogowania:"));
    pole("eSrodowisko", QStringLiteral("Środowisko:"));
    pole("eHTTP", QStringLiteral("HTTP"));
    pole("eStatus", QStringLiteral("Status:"));
    pole("eStatusText", QStringLiteral("Opis statusu:"));
    pole("eURI", QStringLiteral("URI:"));
    pole("eParsURL", QStringLiteral("Parametry GET:"));
    tekst("eParsPOST", QStringLiteral("Parametry POST:"));
    pole("eContentType", QStringLiteral("Content-type:"));
    tekst("eResultBody", QStringLiteral("Odpowiedź:"));
    tekst("eWideBody", QStringLiteral("Odpowiedź Unicode:"));
    tekst("eDecodedJson", QStringLiteral("Odpowiedź JSON:"));
    tekst("eHeader", QStringLiteral("Header:"));
    tekst("eRespHeader", QStringLiteral("Resp header:"));
    pole("eNumerRef", QStringLiteral("Numer REF:"));
    pole("eDrugiNumerRef", QStringLiteral("Drugi numer REF:"));
    pole("eNumerKSEF", QStringLiteral("Numer KSEF:"));
    pole("eConnFail", QStringLiteral("Conn fail:"));
    pole("eProgVer", QStringLiteral("Wersja:"));
    cbPrzetworzona = new QCheckBox(QStringLiteral("przetworzona"), this);
    cbPrzetworzona->setObjectName(QStringLiteral("cbPrzetworzona"));
    cbPrzetworzona->setEnabled(false);
    form->addRow(QString(), cbPrzetworzona);
    pole("eDataPrzetworzenia", QStringLiteral("Data i czas:"));
    pole("eWynikPaczki", QStringLiteral("Wynik:"));
    lay->addLayout(form);
    connect(bPrev, &QPushButton::clicked, this, &TePaczkaApiKSEF::bPrevClick);
    connect(bNext, &QPushButton::clicked, this, &TePaczkaApiKSEF::bNextClick);
    // Needs the controls and both maps filled, so it closes the constructor.
    Odswiez();
}

void TePaczkaApiKSEF::Odswiez()
{
    TBazaX1* b = BazaNawigacjiKSEF();
    // The position is looked up again at each refresh, since the store may have changed. Index 2
    // of 5 entries shows as 3 of 5 with both buttons enabled; index 4 disables the next button
    // because 4 < 4 fails.
    const int i = b->IndexOf(Wpis);
    lbKtora->setText(JoinScalarValues({qint64(i + 1), QStringLiteral("z"), qint64(b->Count())}));
    bPrev->setEnabled(i > 0);
    // a call no longer in the store (index -1) steps to the first one
    bNext->setEnabled(i < b->Count() - 1);
    TNawigacjaKSEF& n = *Wpis;
    // Tries the single-line fields first and then the multi-line ones; a name found in neither map
    // is silently ignored.
    auto ustaw = [this](const char* nazwa, const QString& t) {
        const QString k = QString::fromLatin1(nazwa);
        if (auto it = Pola.find(k); it != Pola.end())
            it->second->setText(t);
        else if (auto jt = Teksty.find(k); jt != Teksty.end())
            jt->second->setPlainText(t);
    };
    ustaw("eNIP", n.NIP());
    ustaw("eDataCzas", paczkaData(n.DataCzas()));
    ustaw("eLoginRef", n.loginRef());
    ustaw("eSrodowisko", n.IdSrodowiska());
    ustaw("eHTTP", TNawigacjaKSEF::NazwaMetody(TNawigacjaKSEF::MetodaHTTP(n.Srodowisko(), n.TypNawigacji())));
    ustaw("eStatus", QString::number(n.httpStatus()));
    ustaw("eStatusText", n.statusText());
    ustaw("eURI", n.URI());
    ustaw("eParsURL", n.ApiPars_urlPars());
    // The request parameters and both forms of the response go through the same token masking
    // before they reach the screen.
    ustaw("eParsPOST", MaskujOdpowiedz(n.ApiPars_postReq()));
    ustaw("eContentType", n.ContentType());
    ustaw("eResultBody", MaskujOdpowiedz(n.ansiBODY()));
    ustaw("eWideBody", MaskujOdpowiedz(n.wideBODY()));
    // Path=value lines: a token member is a line whose last path piece is "token".
    QStringList linie = n.DecodedJson().split(QStringLiteral("\r\n"));
    // Only the path before the first "=" is examined, so an "=" inside the value does no harm.
    // "a/b/token=xyz" becomes "a/b/token=***", while "a/tokenType=xyz" is left alone because its
    // last piece differs.
    for (QString& l : linie) {
        const QString sciezka = l.section(QLatin1Char('='), 0, 0);
        if (sciezka.section(QLatin1Char('/'), -1).compare(QLatin1String("token"), Qt::CaseInsensitive) == 0)
            l = sciezka + QStringLiteral("=***");
    }
    ustaw("eDecodedJson", linie.join(QStringLiteral("\r\n")));
    ustaw("eHeader", MaskujNaglowek(n.header()));
    ustaw("eRespHeader", n.respHeader());
    ustaw("eNumerRef", n.ApiPars_NumerRef());
    ustaw("eDrugiNumerRef", n.ApiPars_DrugiRef());
    ustaw("eNumerKSEF", n.ApiPars_NumerKSEF());
    ustaw("eConnFail", QString::number(n.ConnectFailReason()));
    ustaw("eProgVer", QString::number(n.progVerAA()));
    cbPrzetworzona->setChecked(n.Przetworzoona());
    ustaw("eDataPrzetworzenia", paczkaData(n.DataPrzetworzenia()));
    ustaw("eWynikPaczki", n.Wynik());
}

void TePaczkaApiKSEF::bPrevClick()
{
    // The index is asked for at the click, not remembered from the last refresh. When the lookup
    // yields no entry, the view stays on the current one.
    TBazaX1* b = BazaNawigacjiKSEF();
    if (auto* n = TNawigacjeKsef::Wpis(b->IndexOf(Wpis) - 1)) {
        Wpis = n;
        Odswiez();
    }
}

void TePaczkaApiKSEF::bNextClick()
{
    // Mirrors bPrevClick, and entries added to the store since the last refresh can be reached
    // too.
    TBazaX1* b = BazaNawigacjiKSEF();
    if (auto* n = TNawigacjeKsef::Wpis(b->IndexOf(Wpis) + 1)) {
        Wpis = n;
        Odswiez();
    }
}

bool TePaczkaApiKSEF::Pokaz(TNawigacjaKSEF& Wpis)
{
    TePaczkaApiKSEF f(Wpis);
    // The callback gets a form that has not been shown, and whatever result it leaves on the form
    // decides the return value.
    if (ModalnyTest) {
        ModalnyTest(&f);
        return f.result() == QDialog::Accepted;
    }
    return f.exec() == QDialog::Accepted;
}

// ---- the Ministry's certificates ----

std::array<TCertMfPair, 4>& TeWoxKSEF_CertyfikatyMF::OstatniePary()
{
    // One slot per environment, shared by all instances for the life of the process, so a fetched
    // pair is still there when the window is opened again.
    static std::array<TCertMfPair, 4> pary;
    return pary;
}

TeWoxKSEF_CertyfikatyMF::TeWoxKSEF_CertyfikatyMF(int Srodowisko_, QWidget* owner) : TwoxForm(owner), Srodowisko(Srodowisko_)
{
    // The environment's description becomes the start of both file names, which keeps the
    // environments' certificates apart in one folder. Changing that description would make files
    // saved earlier go unnoticed.
    const QString folder = TWoxFolder::GetPath(32);
    const QString nazwa = TProfilKSEF::OpisSrodowiska(Srodowisko);
    PlikToken = folder + nazwa + QStringLiteral("-mf-token.pem");
    PlikFa = folder + nazwa + QStringLiteral("-mf-fa.pem");
    setWindowTitle(JoinScalarValues({QStringLiteral("Certyfikaty MF dla środowiska"), nazwa}));
    auto* lay = new QVBoxLayout(this);
    bGetCertMF = PrzyciskKSEF(this, lay, "bGetCertMF", QStringLiteral("Pobierz oba certyfikaty MF"),
                              TProfilKSEF::GlifApi(Srodowisko), [this] { bGetCertMFClick(); });
    // The label, memo and date fields are reference parameters: the lambda creates the controls
    // and stores them straight into the members passed in. Both calls must run before Odswiez,
    // which uses those members without null checks.
    auto grupa = [this, lay](const QString& tytul, QLabel*& opis, QPlainTextEdit*& memo, QLineEdit*& od, QLineEdit*& doKiedy) {
        auto* g = new QGroupBox(tytul, this);
        PokazGlifGrupyKSEF(g, TProfilKSEF::GlifSrodowiska(Srodowisko));
        auto* l = new QFormLayout(g);
        opis = new QLabel(QStringLiteral("data ostatniego zapisania"), g);
        l->addRow(opis);
        memo = new QPlainTextEdit(g);
        memo->setReadOnly(true);
        l->addRow(memo);
        od = new QLineEdit(g);
        od->setReadOnly(true);
        doKiedy = new QLineEdit(g);
        doKiedy->setReadOnly(true);
        l->addRow(QStringLiteral("Ważny od:"), od);
        l->addRow(QStringLiteral("Ważny do:"), doKiedy);
        lay->addWidget(g);
        return g;
    };
    gbCertToken = grupa(QStringLiteral("Certyfikat do logowania tokenem KSEF"), lbToken, mCertToken, eCertTokenWaznyOd, eCertTokenWaznyDo);
    gbCertFa = grupa(QStringLiteral("Certyfikat do szyfrowania wysyłanych faktur"), lbFa, mCertFa, eCertFaWaznyOd, eCertFaWaznyDo);
    mCertToken->setObjectName(QStringLiteral("mCertToken"));
    mCertFa->setObjectName(QStringLiteral("mCertFa"));
    Odswiez();
}

namespace {

// The description lines of a PEM text; empty when it does not parse.
QString certyfikatyOpis(const QString& pem, bool& wazny)
{
    // Cleared first so that each early return also reports "not valid". The certificate is loaded
    // by file name, so the text goes through a temporary file that is removed when f goes out of
    // scope.
    wazny = false;
    QTemporaryFile f;
    if (pem.isEmpty() || !f.open())
        return QString();
    f.write(pem.toUtf8());
    // The loader opens the file on its own, so bytes still in this object's buffer would be
    // missing from what it reads.
    f.flush();
    try {
        const TsgcX509Certificate c = TsgcX509Certificate::FromFile(f.fileName());
        QStringList linie;
        TsgcX509CertificateHelper::LinieOpisu(&c, linie);
        // Validity is judged against today's date, so the same PEM can change colour from one day
        // to the next.
        wazny = c.IsValid(Date());
        return linie.join(QLatin1Char('\n'));
    } catch (const Exception&) {
        // Text that cannot be parsed is treated like an absent certificate; the caller sees an
        // empty description and no error.
        return QString();
    }
}

QString certyfikatyPlik(const QString& plik)
{
    QFile f(plik);
    // A file that cannot be opened gives an empty text, which certyfikatyOpis turns into an empty
    // memo.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

void TeWoxKSEF_CertyfikatyMF::Odswiez()
{
    // Both memos start in their group's colour; a certificate shown paints its own.
    for (QPlainTextEdit* memo : {mCertToken, mCertFa}) {
        // Setting an invalid QVariant removes the dynamic property, so no colour mark from an
        // earlier certificate remains when the memo ends up empty.
        memo->setProperty("kolorVelto", QVariant());
        QPalette p = memo->palette();
        p.setColor(QPalette::Base, memo->parentWidget()->palette().color(QPalette::Window));
        memo->setPalette(p);
    }
    for (auto [plik, opis] : {std::pair{PlikToken, lbToken}, std::pair{PlikFa, lbFa}}) {
        const QFileInfo fi(plik);
        TwoxFileInfo info;
        // The description is read only for an existing file; otherwise info stays unused and the
        // label says nothing was saved yet.
        if (fi.exists())
            ReadFileInfo(plik, info);
        opis->setText(fi.exists() ? JoinScalarValues({QStringLiteral("zapisany"), RelativeDayText(QDateTimeToDateTime(fi.lastModified())),
                                                      QStringLiteral(" · "), info.Description})
                                  : QStringLiteral("- jeszcze nie był zapisany"));
    }
    // The index is clamped to the four slots: -1 reads slot 0 and 7 reads slot 3. bGetCertMFClick
    // clamps the same way when it writes, so both reach the same slot.
    const TCertMfPair& para = OstatniePary()[size_t(qBound(0, Srodowisko, 3))];
    auto wypelnij = [](QPlainTextEdit* memo, const QString& pem) {
        bool wazny = false;
        memo->setPlainText(certyfikatyOpis(pem, wazny));
        // The colour depends on a description being present: green for a certificate valid today,
        // yellow for one that is not. An empty memo keeps the group's colour set above.
        if (!memo->toPlainText().isEmpty())
            UstawKolorVelto(memo, wazny ? cZielony_jasniejszy_Velto : cZolty_Velto);
    };
    // A pair fetched successfully in this run takes precedence over the files. The date fields are
    // filled only from such a pair, so they are hidden when the text comes from disk.
    const bool zPary = para.Sukces;
    for (QLineEdit* e : {eCertTokenWaznyOd, eCertTokenWaznyDo, eCertFaWaznyOd, eCertFaWaznyDo})
        e->setVisible(zPary);
    if (zPary) {
        // A successful answer may still lack one of the certificates; an empty text then clears
        // its memo.
        wypelnij(mCertToken, para.Token.Jest ? para.Token.PEM : QString());
        wypelnij(mCertFa, para.Fa.Jest ? para.Fa.PEM : QString());
        eCertTokenWaznyOd->setText(paczkaData(para.Token.WaznyOd));
        eCertTokenWaznyDo->setText(paczkaData(para.Token.WaznyDo));
        eCertFaWaznyOd->setText(paczkaData(para.Fa.WaznyOd));
        eCertFaWaznyDo->setText(paczkaData(para.Fa.WaznyDo));
    } else {
        wypelnij(mCertToken, certyfikatyPlik(PlikToken));
        wypelnij(mCertFa, certyfikatyPlik(PlikFa));
    }
}

void TeWoxKSEF_CertyfikatyMF::bGetCertMFClick()
{
    // Failed paths are collected here, outside the block, so that the messages can wait until the
    // window has been refreshed and klepsydra has been destroyed.
    QStringList niezapisane;
    {
        const TKlepsydra klepsydra;
        TCertMfPair para;
        TGotoKSEF::PobierzCertyfikatyMF(Srodowisko, para);
        // Stored even when the fetch did not succeed. That replaces an earlier good pair, and
        // Odswiez then falls back to the saved files. On success it also keeps the certificates
        // usable in memory if saving them fails.
        OstatniePary()[size_t(qBound(0, Srodowisko, 3))] = para;
        if (para.Sukces) {
            auto zapisz = [&niezapisane](const QString& plik, const TCertMF& c) {
                // An absent certificate is skipped, so an existing file is not overwritten with
                // empty text.
                if (!c.Jest)
                    return;
                TwoxFileInfo info;
                SaveTextToFile(plik, c.PEM, info);
                if (!info.Ok)
                    niezapisane << plik;
            };
            zapisz(PlikToken, para.Token);
            zapisz(PlikFa, para.Fa);
        }
        // Runs after the saving so that the labels pick up the new file times.
        Odswiez();
    }
    // A certificate that stays only in memory is gone with the next run: the user is told.
    for (const QString& plik : niezapisane)
        MsgErrorJoin({QStringLiteral("Nie udało się zapisać pliku"), plik});
}

bool TeWoxKSEF_CertyfikatyMF::Pokaz(int Srodowisko)
{
    // The return value is false on both paths and exec()'s result is ignored; what the window
    // leaves behind is the stored pair and the files.
    TeWoxKSEF_CertyfikatyMF f(Srodowisko);
    if (ModalnyTest) {
        ModalnyTest(&f);
        return false;
    }
    f.exec();
    return false;
}
