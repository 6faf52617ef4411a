/*
 * Gathers a support ticket in one form, checks it and sends it, with the program's data as a
 * separate encrypted package when asked for. The constructor builds the fields and takes an
 * identity, the first show fills in the version and the categories, and the send button checks,
 * confirms and sends. The identity in id_ ties the parts together: its ID names the package file,
 * its OTP is the package password, and both sends carry it. The package goes out before the
 * ticket, so that the ticket's text can report how that went. The destructor deletes the package
 * file.
 */
#include "admin/ui/NapiszDoWOX.h"

#include "admin/woxKopiaZapasowa.h"
#include "core/WoxFiles.h"
#include "core/woxDefs.h"
#include "core/woxISOdate.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "core/woxTypes.h"
#include "platform/Folders.h"
#include "shell/woxAplikacja.h"
#include "shell/woxStronaGlowna.h"
#include "registers/algo.h"
#include "ui/woxEdit.h"
#include "ui/woxHandlers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <utility>

namespace {

const QString ndwNl = QStringLiteral("\r\n");
// Shared ending of the first three advice texts, the ones where the trouble may lie with KSEF and
// not with the program.
const QString ndwKsef = QStringLiteral("Zwróć się bezpośrednio do KSEF. Infolinia 22 330 03 30. Inne opcje kontaktu znajdziesz na stronie "
                                       "https://ksef.podatki.gov.pl.");

// Takes its text by value, so the caller's string stays as it was.
QString ndwBezLinii(QString s)
{
    // The pair goes first so that it becomes one space: "a\r\nb" gives "a b". With the single '\n'
    // replaced first, the '\r' would stay behind in the text.
    s.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

// The package holds the identity's data: it goes to this process's own folder (owner only,
// removed when the program ends), never into the program's folder, which may be read-only and
// is shared by every user.
QString ndwFolderDanych()
{
    QString f = platform::Folders::privateTempFolder();
    // Without a private folder the package goes to the log folder instead.
    if (f.isEmpty())
        f = LogFolder();
    // PlikDanych() appends the file name directly, so the folder has to end with a slash;
    // otherwise "tmp" and "X.dane.zip" would run together as "tmpX.dane.zip".
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f;
}

} // namespace

TeNapiszDoWOX::TeNapiszDoWOX(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeNapiszDoWOX"));
    setWindowTitle(QStringLiteral("Nowe zgłoszenie"));
    QFont f(QStringLiteral("Segoe UI"));
    f.setPixelSize(12);
    setFont(f);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    resize(760, 640);
    auto* g = new QGridLayout(this);
    int row = 0;
    // Puts a caption at col and its field at col + 1 of the current row. It leaves row alone, so
    // that a second pair can stand beside the first at column 2; the caller moves on to the next
    // row.
    const auto edit = [&](QLineEdit*& e, const char* name, const QString& caption, int col = 0) {
        g->addWidget(new QLabel(caption, this), row, col);
        e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        g->addWidget(e, row, col + 1);
    };
    // Unlike edit, this takes the full width of four columns and moves on to the next row itself.
    const auto tick = [&](QCheckBox*& b, const char* name, const QString& caption) {
        b = new QCheckBox(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        g->addWidget(b, row++, 0, 1, 4);
    };
    g->addWidget(new QLabel(QStringLiteral("Kategoria zgłoszenia"), this), row, 0);
    eKategoria = new QComboBox(this);
    eKategoria->setObjectName(QStringLiteral("eKategoria"));
    g->addWidget(eKategoria, row++, 1, 1, 3);
    eInfoKategorii = new QPlainTextEdit(this);
    eInfoKategorii->setObjectName(QStringLiteral("eInfoKategorii"));
    eInfoKategorii->setReadOnly(true);
    eInfoKategorii->setEnabled(false);
    eInfoKategorii->setFrameShape(QFrame::NoFrame);
    eInfoKategorii->setFixedHeight(70);
    g->addWidget(eInfoKategorii, row++, 0, 1, 4);
    edit(eTytul, "eTytul", QStringLiteral("Temat:"));
    eTytul->setMaxLength(120);
    // Adding the field a second time moves it out of the single cell that edit gave it and lets it
    // span the three columns beside its caption.
    g->addWidget(eTytul, row++, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Szczegóły zgłoszenia: (2-3 zdania opisujące krótko problem)"), this), row++, 0, 1, 4);
    eTresc = new QPlainTextEdit(this);
    eTresc->setObjectName(QStringLiteral("eTresc"));
    eTresc->setFixedHeight(90);
    g->addWidget(eTresc, row++, 0, 1, 4);
    // The counterpart of edit for the checked field type. It fills columns 0 and 1 and keeps the
    // row, so that an ordinary field can follow at column 2.
    const auto typed = [&](TwoxEdit*& e, const char* name, const QString& caption) {
        g->addWidget(new QLabel(caption, this), row, 0);
        e = new TwoxEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->SetRequired(true);
        g->addWidget(e, row, 1);
    };
    typed(eEmailZwrotny, "eEmailZwrotny", QStringLiteral("E-mail zwrotny:"));
    eEmailZwrotny->SetEditType(editEmail);
    edit(eImieNazwisko, "eImieNazwisko", QStringLiteral("Imię i nazwisko zgłaszającego:"), 2);
    ++row;
    typed(eTelefon, "eTelefon", QStringLiteral("Telefon:"));
    eTelefon->SetAlgo(algoTelefon);
    edit(eZalogowanyJako, "eZalogowanyJako", QStringLiteral("Zalogowany jako:"), 2);
    eZalogowanyJako->setReadOnly(true);
    eZalogowanyJako->setEnabled(false);
    ++row;
    tick(cbLog, "cbLog", QStringLiteral("Dołącz dzisiejszy log programu"));
    // The log and the technical data are offered ticked; the database and the two consents start
    // unticked, so the user has to choose them.
    cbLog->setChecked(true);
    tick(cbDaneTechniczne, "cbDaneTechniczne", QStringLiteral("Dołącz dane o konfiguracji komputera"));
    cbDaneTechniczne->setChecked(true);
    tick(cbDolaczDane, "cbDolaczDane", QStringLiteral("Dołącz bieżącą bazę danych programu"));
    tick(cbPoufnosc, "cbPoufnosc",
         QStringLiteral("Rozumiem i akceptuję, że zgłoszenie oraz odpowiedź są poufne. Tajemnica przedsiębiorstwa podlega ochronie prawnej."));
    tick(cbRODO, "cbRODO", QStringLiteral("Rozumiem i akceptuję, że zgłoszenie będzie obsłużone na zasadach określonych w licencji ramowej."));
    edit(eGUID, "eGUID", QStringLiteral("ID zgłoszenia:"));
    eGUID->setReadOnly(true);
    eGUID->setEnabled(false);
    edit(eOTP, "eOTP", QStringLiteral("OTP:"), 2);
    eOTP->setReadOnly(true);
    eOTP->setEnabled(false);
    ++row;
    edit(eWersja, "eWersja", QStringLiteral("Wersja programu:"));
    eWersja->setReadOnly(true);
    eWersja->setEnabled(false);
    g->addWidget(new QLabel(QStringLiteral("Aktualizacja:"), this), row, 2);
    eDataWersji = new QDateEdit(this);
    eDataWersji->setObjectName(QStringLiteral("eDataWersji"));
    eDataWersji->setReadOnly(true);
    eDataWersji->setEnabled(false);
    eDataWersji->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    g->addWidget(eDataWersji, row++, 3);
    bWyslij = new QPushButton(QStringLiteral("Wyślij!"), this);
    bWyslij->setObjectName(QStringLiteral("bWyslij"));
    bWyslij->setDefault(true);
    g->addWidget(bWyslij, row++, 3);
    sbStatus = new QStatusBar(this);
    sbStatus->setObjectName(QStringLiteral("sbStatus"));
    sbStatus->setSizeGripEnabled(false);
    g->addWidget(sbStatus, row, 0, 1, 4);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    // the categories and their advice
    const QString pomoc = ndwBezLinii(WoxApplication()->GetKontaktPomocy());
    const QString bok = ndwBezLinii(WoxApplication()->GetKontaktBiura());
    // kategorie_ and porady_ run in parallel: advice i belongs to category i. A category added,
    // removed or moved here needs the same change in porady_, or the wrong advice is shown.
    kategorie_ = {QStringLiteral("Walidator wskazuje błędy w XML faktury"), QStringLiteral("Problemy związane z bezpośrednim dostępem do KSEF"),
                  QStringLiteral("Problem z akceptacją wygenerowanego XML przez API KSEF lub Aplikację Podatnika"),
                  QStringLiteral("Pytanie o obsługę programu"), QStringLiteral("Błąd w programie lub problem techniczny"),
                  QStringLiteral("Propozycja nowej funkcji")};
    porady_ = {QStringLiteral("Możemy pomóc tylko w zakresie, w jakim plik został nieprawidłowo wygenerowany przez program. W komunikacie walidatora są "
                              "wskazane błędy. Pola muszą mieć konkretny format, opisany w broszurze dotyczącej faktury strukturyzowanej.\n") + ndwKsef,
               QStringLiteral("Najpierw sprawdź LOG programu, jakie konkretnie błędy powodują problem. Sprawdź także ostatnie PACZKI API KSEF. Obie "
                              "funkcje znajdziesz w module API KSEF. W sprawach certyfikatów, tokenów, blokady, dostępu, limitów, błędów 403, 406, "
                              "429 - ") + ndwKsef,
               QStringLiteral("Możemy pomóc tylko w zakresie, w jakim plik został nieprawidłowo wygenerowany. Najpierw sprawdź, jakie konkretnie "
                              "błędy powodują problem. Faktura musi być dzisiejsza i zawierać wymagane pola w prawidłowym formacie.\nW sprawach "
                              "blokady, dostępu, limitów, błędów 403, 406, 429 - ") + ndwKsef,
               QStringLiteral("W sprawie obsługi programu zadzwoń do pomocy technicznej. W większości spraw pomoże także BOK.\n") + pomoc +
                   QLatin1Char('\n') + bok,
               QStringLiteral("Opisz krok po kroku, co trzeba zrobić, aby wystąpił błąd lub problem.. Możemy pomóc tylko wtedy, jeśli błąd będzie "
                              "wystąpi także u nas. Warto wcześniej zadzwonić do naszej pomocy technicznej. Jeśli już dzwoniłeś, napisz to w "
                              "zgłoszeniu.\n") + pomoc + QStringLiteral(" Jeśli nie posiadasz najnowszej wersji programu, najpierw wykonaj aktualizację."),
               QStringLiteral("Opisz, jakiej funkcji potrzebujesz i jak miałaby działać. Sprawdzimy, czy jest możliwość jej przygotowamia.")};

    // Picking a category just swaps the advice text; the two handlers below can ask, fail or stop,
    // and so they run through RunHandler.
    connect(eKategoria, &QComboBox::currentIndexChanged, this, [this] { eKategoriaChange(); });
    // Uses clicked and not toggled, because the handler itself unticks the box when the user
    // declines or packing fails, and setChecked() does not emit clicked. The handler is therefore
    // not entered again.
    connect(cbDolaczDane, &QCheckBox::clicked, this, [this] { RunHandler([this] { cbDolaczDaneClick(); }); });
    connect(bWyslij, &QPushButton::clicked, this, [this] { RunHandler([this] { bWyslijClick(); }); });
    // Gives the form an identity from the start, so that the package path and the send have an ID
    // even if the caller does not set one.
    UstawZgloszenie(TIdentyfikatorZgloszenia::Nowy());
}

// Runs whether the ticket was sent or dropped. If no package was made, the removal simply finds no
// file and does nothing.
TeNapiszDoWOX::~TeNapiszDoWOX() { QFile::remove(PlikDanych()); }

// Worked out afresh from id_ on each call, so packing, size checks, sending and deletion agree on
// one file. An ID of "A1" gives "A1.dane.zip" in the data folder.
QString TeNapiszDoWOX::PlikDanych() const { return ndwFolderDanych() + id_.ID + QStringLiteral(".dane.zip"); }

// Call this before a package is made. The file's name and password come from id_, and a later
// change would point PlikDanych() at another file than the one already packed.
void TeNapiszDoWOX::UstawZgloszenie(const TIdentyfikatorZgloszenia& Id)
{
    id_ = Id;
    eGUID->setText(id_.ID);
    eOTP->setText(id_.OTP);
}

void TeNapiszDoWOX::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // A window gets a show event each time it reappears. Filling the form again would clear the
    // chosen category, so FormShow() is called from here on the first one; the flag is set
    // beforehand so that a nested show event cannot repeat it.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TeNapiszDoWOX::FormShow()
{
    TWoxApplication* a = WoxApplication();
    eWersja->setText(ZgloszeniaWersja);
    eDataWersji->setDate(DateTimeToQDateTime(a->DataWersjiProgramu()).date());
    // The OTP is the password of the data package, so its field is visible in debug mode alone.
    eOTP->setVisible(DebugMode);
    const QFileInfo log(LogFileName());
    // The limit itself is already too much: a log of 65535 bytes may go along, one of 65536 may
    // not. A missing log is treated the same way.
    const bool logOk = log.exists() && log.size() < MaksLogu;
    cbLog->setEnabled(logOk);
    // A disabled box that stayed ticked would tell the user that the log is attached.
    if (!logOk)
        cbLog->setChecked(false);
    // Clearing and refilling the list changes the current index. The blocker keeps those changes
    // from reaching eKategoriaChange() and lifts at the end of the method.
    const QSignalBlocker blok(eKategoria);
    eKategoria->clear();
    // The blank first entry stands for "nothing chosen yet". It shifts the categories by one
    // against kategorie_, which eKategoriaChange() and the check before sending both take into
    // account.
    eKategoria->addItem(QString());
    eKategoria->addItems(kategorie_);
}

void TeNapiszDoWOX::eKategoriaChange()
{
    // Undoes the shift made by the blank entry: index 1 gives advice 0. The blank entry gives -1
    // and an empty list gives -2, and both clear the advice text.
    const int i = eKategoria->currentIndex() - 1;
    eInfoKategorii->setPlainText(i >= 0 && i < porady_.size() ? porady_[i] : QString());
}

void TeNapiszDoWOX::cbDolaczDaneClick()
{
    // Unticking needs no work, and once a package has been made a further tick neither asks nor
    // packs again.
    if (!cbDolaczDane->isChecked() || daneGotowe_)
        return;
    if (!MsgAskJoin({QStringLiteral("Czy przygotować plik danych z tożsamości?"), ndwNl,
                     QStringLiteral("Dane zostaną przesłane w formie zaszyfrowanej jednorazowym hasłem."),
                     QStringLiteral("Dane zostaną wykorzystane do obsługi zgłoszenia."), ndwNl,
                     QStringLiteral("Użyj tej opcji wyłącznie wtedy, gdy zostaniesz o to poproszony przez pomoc techniczną.")})) {
        cbDolaczDane->setChecked(false);
        return;
    }
    TChilkatZipResult r;
    // The package is locked with the ticket's own OTP, so it belongs to this ticket's identity.
    PackIdentityData(PlikDanych(), id_.OTP, r);
    if (!r.Ok) {
        // Whatever a failed run left on disk has to go, because bWyslijClick() takes a ticked box
        // and an existing file as a package ready to send.
        QFile::remove(PlikDanych());
        cbDolaczDane->setChecked(false);
        MsgErrorJoin({QStringLiteral("Nie udało się przygotować pliku danych."), ndwNl, QStringLiteral("Błędów:"), r.Bledow, ndwNl, r.Komunikaty});
        return;
    }
    daneGotowe_ = true;
    const qint64 size = QFileInfo(PlikDanych()).size();
    if (size > MaksDanych) {
        cbDolaczDane->setChecked(false);
        MsgInfoJoin({QStringLiteral("Plik danych jest zbyt duży."), ndwNl, QStringLiteral("Rozmiar:"), SizeText(0, QChar(), size), ndwNl,
                     QStringLiteral("Skontaktuj się z pomocą techniczną."), ndwNl, WoxApplication()->GetKontaktPomocy()});
        return;
    }
    // The cast cannot cut the size off here: it is at most MaksDanych, 104857600, well inside 32
    // bits.
    MsgInfoJoin({QStringLiteral("Plik danych został przygotowany."), ndwNl, QStringLiteral("Rozmiar:"), SizeTextShort(quint32(size))});
}

// Works from its arguments alone, without the form. The checks run in a fixed order and the first
// that fails supplies the message, so the user sees one reason at a time.
QString TeNapiszDoWOX::BladZgloszenia(const QString& Details, bool Rodo, bool Poufnosc)
{
    // Nine characters are refused and ten pass. Spaces and line breaks count too.
    if (Details.size() < 10)
        return JoinValues(QStringLiteral(" "), {QStringLiteral("Wypełnij wymagane pola."), ndwNl,
                                                QStringLiteral("Opisz problem i proponowany sposób jego rozwiązania.")});
    // 512 characters still pass; 513 are refused and the message ends with "(513)", so the user
    // can see how much to cut.
    if (Details.size() > 512)
        return JoinValues(QStringLiteral(" "), {QStringLiteral("Wypełnij wymagane pola."), ndwNl, QStringLiteral("Treść zgłoszenia jest zbyt długa."),
                                                QString(QLatin1Char('(') + QString::number(Details.size()) + QLatin1Char(')'))});
    const QString zgoda = QStringLiteral("Wyrażenie zgody jest dobrowolne, ale brak zgody uniemożliwia obsługę zgłoszenia.");
    if (!Rodo)
        return JoinValues(QStringLiteral(" "), {QStringLiteral("Nie zaakceptowałeś przetwarzania danych osobowych."), ndwNl, zgoda});
    if (!Poufnosc)
        return JoinValues(QStringLiteral(" "), {QStringLiteral("Nie zaakceptowałeś klauzuli poufności."), ndwNl, zgoda});
    return QString();
}

// Reads the current state of the fields into a ticket and sends nothing. It can take a moment, as
// it may collect technical data and read the whole log, hence the wait cursor around its call in
// bWyslijClick().
TAPIzgloszenie TeNapiszDoWOX::Tresc() const
{
    TAPIzgloszenie t;
    const QString kategoria = eKategoria->currentText();
    t.Tytul = JoinScalarValues({QStringLiteral("PRIORYTET"), kategoria, QStringLiteral("-"), eTytul->text()});
    t.Tresc = JoinValues(QStringLiteral(" "), {QStringLiteral("Kategoria:"), kategoria, ndwNl, ndwNl, eTresc->toPlainText()});
    t.Osoba = eImieNazwisko->text();
    t.Telefon = eTelefon->text();
    t.Email = eEmailZwrotny->text();
    QStringList zgody;
    // The ticket records each given consent by the caption of its box, in this order. Rewording a
    // caption in the constructor therefore changes what the ticket says the user agreed to.
    for (QCheckBox* b : {cbRODO, cbPoufnosc, cbDolaczDane})
        if (b->isChecked())
            zgody << b->text();
    t.Zgody = zgody.join(ndwNl);
    t.Uzytkownik = eZalogowanyJako->text();
    if (cbDaneTechniczne->isChecked())
        t.DaneTechniczne = WoxApplication()->DaneTechniczne().join(ndwNl);
    // The enabled state counts as well as the tick, because FormShow() disables the box when the
    // log is missing or too large.
    if (cbLog->isChecked() && cbLog->isEnabled())
        t.Log = ReadLogLines(LogFileName()).join(QStringLiteral("\r\n"));
    return t;
}

// Runs in stages: required fields, field formats, details and consents, the user's confirmation,
// then the sends. No return follows the MsgErrorAbortJoin calls, so the stages rely on that call
// leaving the method.
void TeNapiszDoWOX::bWyslijClick()
{
    QString brak;
    // The fields are trimmed, so a subject of blanks counts as empty, and category index 0 is the
    // blank entry. If SprawdzWymagane() names no missing field, the message falls back to the
    // general list.
    if (!SprawdzWymagane(&brak) || eTytul->text().trimmed().isEmpty() || eEmailZwrotny->text().trimmed().isEmpty() ||
        eImieNazwisko->text().trimmed().isEmpty() || eTelefon->text().trimmed().isEmpty() || eKategoria->currentIndex() <= 0)
        MsgErrorAbortJoin({QStringLiteral("Wypełnij wymagane pola."), ndwNl, brak.isEmpty() ? QStringLiteral("Temat, kategoria, e-mail, imię i nazwisko, telefon.") : brak});
    // the answer goes to the reply address: a mistyped one would lose it
    for (const auto& [e, pole] : {std::pair{eEmailZwrotny, QStringLiteral("E-mail zwrotny")}, std::pair{eTelefon, QStringLiteral("Telefon")}})
        if (e->HasError())
            MsgErrorAbortJoin({QStringLiteral("Wypełnij wymagane pola."), ndwNl, QString(QStringLiteral("- pole ") + pole),
                               QStringLiteral("·"), e->text()});
    // Logged before the details and consents are checked, so an attempt stopped there still leaves
    // a trace, and before Tresc() reads the log file.
    LogJoin({QStringLiteral("NAPISZ DO WOX Zgłoszenie "), eTytul->text()});
    LogMsg(WoxApplication()->ListaNazwModulow().join(QStringLiteral(", ")));
    const QString blad = BladZgloszenia(eTresc->toPlainText(), cbRODO->isChecked(), cbPoufnosc->isChecked());
    if (!blad.isEmpty())
        MsgErrorAbortJoin({blad});
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Built before the question because the question shows its title. The cursor is restored
    // first, so the box does not open under a wait cursor.
    TAPIzgloszenie t = Tresc();
    QApplication::restoreOverrideCursor();
    // A tick alone is not enough: without the file there is nothing to send, and the question then
    // mentions no size.
    const bool dane = cbDolaczDane->isChecked() && QFileInfo::exists(PlikDanych());
    if (!MsgAskJoin({QStringLiteral("Czy wysłać tę wiadomość?"), ndwNl, t.Tytul,
                     dane ? QString(ndwNl + SizeText(0, QChar(), QFileInfo(PlikDanych()).size())) : QString()}))
        return;
    // Message boxes and sending may let events through; with the button disabled a second click
    // cannot start another send meanwhile.
    bWyslij->setEnabled(false);
    // Counts confirmed attempts; declining the question above does not use one up.
    ++proby_;
    sbStatus->showMessage(QStringLiteral("Wysyłam zgłoszenie"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (dane) {
        TAPIwyslijZgloszenie d;
        // Sent ahead of the ticket so that its outcome can be added to t.Tresc. A failure here
        // does not hold the ticket back.
        WyslijDaneZgloszenia(id_, PlikDanych(), d);
        if (d.Ok) {
            MsgInfo(QStringLiteral("Dane zostały przesłane."));
            AddLine(t.Tresc, JoinScalarValues({QStringLiteral("Dane zostały przesłane"), d.Odpowiedz.Status, DateTimeToISO(1, d.Odpowiedz.Data),
                                               SizeText(0, QChar(), QFileInfo(PlikDanych()).size())}));
        } else {
            // The ticket then tells its reader that the package is missing, with the status,
            // answer and error to explain why.
            AddLine(t.Tresc, JoinScalarValues({QStringLiteral("Dane NIE zostały przesłane"), d.Odpowiedz.Status, DateTimeToISO(1, d.Odpowiedz.Data),
                                               SizeText(0, QChar(), d.Odpowiedz.Rozmiar), d.Odpowiedz.Tresc, d.Odpowiedz.Blad}));
        }
    }
    TAPIwyslijZgloszenie r;
    WyslijZgloszenie(id_, t, r);
    sbStatus->clearMessage();
    QApplication::restoreOverrideCursor();
    // Trouble with the attachment is reported separately from the result of the send: the ticket
    // may have gone out without its additional data.
    if (!r.BladZalacznika.isEmpty())
        MsgInfoJoin({QStringLiteral("Nie udało się przygotować pliku załącznika."), ndwNl, QStringLiteral("Dodatkowe dane nie zostały załączone."), ndwNl,
                     r.BladZalacznika});
    if (r.Ok) {
        MsgInfoJoin({QStringLiteral("Dziękujemy, zgłoszenie zostało wysłane."),
                     r.PlikZalacznika.isEmpty() ? QString() : QString(ndwNl + QStringLiteral("Dodatkowe dane zostały załączone.")), ndwNl,
                     QStringLiteral("Zgłoszenie otrzymało numer:"), r.NumerZgloszenia, ndwNl, QStringLiteral("Spodziewaj się odpowiedzi na adres"),
                     t.Email, QStringLiteral("w ciągu kilku dni roboczych.")});
        accept();
        return;
    }
    LogMsg(QString::number(r.Odpowiedz.Status) + QLatin1Char('\t') + r.Odpowiedz.Tresc);
    // Lets the user try again with the same fields and the same id_. A package that is still
    // ticked is sent again too.
    bWyslij->setEnabled(true);
    // The first and second failures leave proby_ at 1 and 2 and invite another try. The third
    // makes it 3, so the invitation is dropped and the form closes as rejected.
    MsgErrorJoin({QStringLiteral("Nie udało się wysłać zgłoszenia!"), ndwNl, QStringLiteral("Kod błędu:"), r.Odpowiedz.Status, ndwNl, r.Odpowiedz.Tresc,
                  proby_ < 3 ? QString(ndwNl + QStringLiteral("Możesz spróbować ponownie. Upewnij się, że masz aktywne połączenie internetowe."))
                             : QString()});
    if (proby_ >= 3)
        reject();
}
