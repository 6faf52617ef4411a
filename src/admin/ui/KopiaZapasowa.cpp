/*
 * Runs the backup dialog: one tab with the folders, options and a summary of what will be copied,
 * and one with the log and progress of the run. Ustaw() stores the input, FormShow() corrects it
 * and calls wypelnijInfo(), which builds zestaw_; bWykonajClick() then checks the target and
 * passes the same zestaw_ to the backup, so the set must be rebuilt whenever the password choice
 * changes. While the window exists it takes over the global StatusHooks. The done_ flag decides
 * whether closing asks for confirmation.
 */
#include "admin/ui/KopiaZapasowa.h"

#include "admin/woxPlikiZIP.h"
#include "core/WoxFiles.h"
#include "core/woxCheckFolder.h"
#include "core/woxDefs.h"
#include "core/woxFileInfo.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "core/woxOdmiana.h"
#include "core/woxStatus.h"
#include "mail/woxChilkat.h"
#include "platform/Processes.h"
#include "store/woxBazaUslugi.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kzwNl = QStringLiteral("\r\n");

// Polish needs several noun forms, as in 1 plik, 2 pliki, 5 plików, with a separate wording for
// none.
QString kzwPliki(int n)
{
    return PluralText(n, QStringLiteral("plik"), QStringLiteral("pliki"), QStringLiteral("plików"), QStringLiteral("żadnych plików"));
}

} // namespace

TeKopiaZapasowa::TeKopiaZapasowa(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeKopiaZapasowa"));
    setWindowTitle(QStringLiteral("Kopia zapasowa"));
    resize(620, 520);
    auto* main = new QVBoxLayout(this);
    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    main->addWidget(pc);

    tsKopiaZapasowa = new QWidget(pc);
    tsKopiaZapasowa->setObjectName(QStringLiteral("tsKopiaZapasowa"));
    auto* g = new QGridLayout(tsKopiaZapasowa);
    g->addWidget(new QLabel(QStringLiteral("Zapisz kopię w folderze:"), tsKopiaZapasowa), 0, 0, 1, 2);
    eDestFolder = new QLineEdit(tsKopiaZapasowa);
    eDestFolder->setObjectName(QStringLiteral("eDestFolder"));
    eDestFolder->setReadOnly(true);
    g->addWidget(eDestFolder, 1, 0, 1, 2);
    cbSkopiujDo = new QCheckBox(QStringLiteral("skopiuj do:"), tsKopiaZapasowa);
    cbSkopiujDo->setObjectName(QStringLiteral("cbSkopiujDo"));
    g->addWidget(cbSkopiujDo, 2, 0);
    eDestFolder2 = new QLineEdit(tsKopiaZapasowa);
    eDestFolder2->setObjectName(QStringLiteral("eDestFolder2"));
    eDestFolder2->setReadOnly(true);
    g->addWidget(eDestFolder2, 2, 1);
    lbWtymFolderze = new QLabel(tsKopiaZapasowa);
    lbWtymFolderze->setObjectName(QStringLiteral("lbWtymFolderze"));
    g->addWidget(lbWtymFolderze, 3, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Zawartość kopii zapasowej:"), tsKopiaZapasowa), 4, 0, 1, 2);
    info = new QPlainTextEdit(tsKopiaZapasowa);
    info->setObjectName(QStringLiteral("info"));
    info->setReadOnly(true);
    g->addWidget(info, 5, 0, 1, 2);
    int row = 6;
    // Takes the member pointer by reference and moves row on with every box: it starts at 6, five
    // boxes raise it to 11, and the buttons land there, below the last box.
    const auto tick = [&](QCheckBox*& box, const char* name, const QString& caption) {
        box = new QCheckBox(caption, tsKopiaZapasowa);
        box->setObjectName(QString::fromLatin1(name));
        g->addWidget(box, row++, 0, 1, 2);
    };
    tick(cbNagrajCD, "cbNagrajCD", QStringLiteral("wyślij kopię do nagrania na płycie CD/DVD "));
    tick(cbHaslo, "cbHaslo", QStringLiteral("zabezpieczenie hasłem"));
    tick(cbKompaktujSQL, "cbKompaktujSQL", QStringLiteral("skompaktuj bazę SQL"));
    tick(cbChmura, "cbChmura", QStringLiteral("zapisz kopię w chmurze"));
    tick(cbPokazFolder, "cbPokazFolder", QStringLiteral("pokaż folder z wykonaną kopią"));
    // the secret kinds go in only under the password: the summary follows the box
    connect(cbHaslo, &QCheckBox::toggled, this, [this] {
        // Ustaw() changes this box before the window is visible; the summary then waits for
        // FormShow().
        if (shown_)
            wypelnijInfo();
    });
    // the desktop has no disc-burning staging folder, and no cloud copy is made
    cbNagrajCD->setEnabled(false);
    cbChmura->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    bNieTerazTaKopia = new QLabel(QStringLiteral("<a href=\"#\">Nie teraz, przesuń o 1 dzień</a>"), tsKopiaZapasowa);
    bNieTerazTaKopia->setObjectName(QStringLiteral("bNieTerazTaKopia"));
    connect(bNieTerazTaKopia, &QLabel::linkActivated, this, [this] { bNieTerazTaKopiaClick(); });
    buttons->addWidget(bNieTerazTaKopia);
    buttons->addStretch();
    bWykonaj = new QPushButton(QStringLiteral("Wykonaj kopię zapasową"), tsKopiaZapasowa);
    bWykonaj->setObjectName(QStringLiteral("bWykonaj"));
    bWykonaj->setDefault(true);
    connect(bWykonaj, &QPushButton::clicked, this, [this] { bWykonajClick(); });
    buttons->addWidget(bWykonaj);
    g->addLayout(buttons, row, 0, 1, 2);
    pc->addTab(tsKopiaZapasowa, QStringLiteral("Kopia zapasowa"));

    tsLog = new QWidget(pc);
    tsLog->setObjectName(QStringLiteral("tsLog"));
    auto* l = new QVBoxLayout(tsLog);
    mLog = new QPlainTextEdit(tsLog);
    mLog->setObjectName(QStringLiteral("mLog"));
    mLog->setReadOnly(true);
    mLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    l->addWidget(mLog);
    sepProgress = new QProgressBar(tsLog);
    sepProgress->setObjectName(QStringLiteral("sepProgress"));
    sepProgress->setVisible(false);
    l->addWidget(sepProgress);
    sb = new QStatusBar(tsLog);
    sb->setObjectName(QStringLiteral("sb"));
    sb->setSizeGripEnabled(false);
    l->addWidget(sb);
    pc->addTab(tsLog, QStringLiteral("Log"));

    // Every status and progress text of the run (the second copy's "Kopiuję" too) shows here:
    // the main window's bar lies behind this modal window.
    statusPoprzedni_ = StatusHooks;
    StatusHooks.HasStatusBar = [] { return true; };
    StatusHooks.SetCaption = [this](const QString& t) {
        sb->showMessage(t);
        // Paints at once, because a long operation may not return to the event loop for some time.
        sb->repaint();
    };
    StatusHooks.PokazPostep = [this](int position, int total, const QString& t) {
        // A total of zero becomes the range 0 to 1, since QProgressBar shows a range of 0 to 0 as
        // an endless busy bar.
        sepProgress->setRange(0, total > 0 ? total : 1);
        sepProgress->setValue(position);
        // Qt replaces %p with the percentage: position 30 of 120 reads 25%.
        sepProgress->setFormat(t + QStringLiteral(" %p%"));
        sepProgress->setVisible(true);
        sb->showMessage(t);
        // Lets the window repaint but holds clicks and keys back, so no button can be pressed in
        // the middle of the work.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    StatusHooks.UkryjPostep = [this] {
        sepProgress->setVisible(false);
        sb->clearMessage();
    };
}

// The hooks capture this, so they must not outlive the window. statusPoprzedni_ was copied before
// the first hook was replaced and brings all of them back; two such windows would have to be
// destroyed in reverse order.
TeKopiaZapasowa::~TeKopiaZapasowa() { StatusHooks = statusPoprzedni_; }

// Gives true after a backup that reported success; the postponing link and a confirmed close both
// end as rejected.
bool TeKopiaZapasowa::Execute(const QString& Folder, const QString& Folder2, const QString& Password, quint8 Flags)
{
    TeKopiaZapasowa f(TwoxForm::MainForm);
    f.Ustaw(Folder, Folder2, Password, Flags);
    return f.exec() == QDialog::Accepted;
}

// Bit 0 of Flags ticks the password box and bit 2 the cloud box, so 5 ticks both. The flags are
// also kept, because FormShow() weighs bit 0 again together with the password.
void TeKopiaZapasowa::Ustaw(const QString& Folder, const QString& Folder2, const QString& Password, quint8 Flags)
{
    eDestFolder->setText(Folder);
    eDestFolder2->setText(Folder2);
    haslo_ = Password;
    flags_ = Flags;
    cbHaslo->setChecked(Flags & 1);
    cbNagrajCD->setChecked(false);
    cbChmura->setChecked(Flags & 4);
}

void TeKopiaZapasowa::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // The setup belongs to the first show; repeating it would undo the user's choices.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TeKopiaZapasowa::FormShow()
{
    pc->setCurrentWidget(tsKopiaZapasowa);
    // The service is a hook that may be unset, in which case the name stays empty.
    const QString nazwa = StoreServices().NazwaTozsamosci ? StoreServices().NazwaTozsamosci() : QString();
    setWindowTitle(JoinScalarValues({QStringLiteral("Kopia zapasowa tożsamości"), nazwa}));
    // The second copy is offered as ticked only if its folder exists at this moment, for instance
    // with the external drive plugged in.
    cbSkopiujDo->setChecked(!eDestFolder2->text().isEmpty() && QFileInfo(eDestFolder2->text()).isDir());
    cbHaslo->setVisible(!haslo_.isEmpty());
    cbHaslo->setEnabled(!haslo_.isEmpty());
    // Without a password the box is hidden, disabled and unticked whatever the flags say: Flags 1
    // with an empty password gives an unticked box.
    cbHaslo->setChecked((flags_ & 1) && !haslo_.isEmpty());
    // Called outright because setChecked() emits toggled only when the state really changes.
    wypelnijInfo();
    // what the first folder already holds
    const QString folder = eDestFolder->text();
    if (QFileInfo(folder).isDir()) {
        // Counts files by name pattern and leaves out directories, so the number shown is of
        // archives and not of backup runs.
        const QFileInfoList kopie = QDir(folder).entryInfoList({QStringLiteral("woxKopia*.zip")}, QDir::Files);
        qint64 rozmiar = 0;
        for (const QFileInfo& k : kopie)
            rozmiar += k.size();
        lbWtymFolderze->setText(QStringLiteral("W tym folderze: ") +
                                PluralText(int(kopie.size()), QStringLiteral("kopia"), QStringLiteral("kopie"), QStringLiteral("kopii"),
                                           QStringLiteral("żadnych kopii")) +
                                QStringLiteral(" · ") + SizeText(0, QChar(), rozmiar) + QStringLiteral("\nWolne miejsce: ") +
                                SizeText(0, QChar(), DiskFreeSpace(folder)));
    } else {
        lbWtymFolderze->setText(QStringLiteral("Taki folder nie istnieje!"));
    }
}

// Rebuilds zestaw_ and the text from it. The secret kinds are requested only when the box is
// ticked and a password exists, so the summary and the later run agree.
void TeKopiaZapasowa::wypelnijInfo()
{
    ListaPlikowKopii(zestaw_, cbHaslo->isChecked() && !haslo_.isEmpty(), [this](const QString& t) {
        sb->showMessage(t);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    sb->clearMessage();
    // Each database error gets a message box of its own before the summary appears.
    for (const QString& b : zestaw_.BledyBaz)
        MsgErrorJoin({b});
    QStringList lines;
    lines << QStringLiteral("Kopia bazy SQL:")
          << kzwPliki(zestaw_.SQL.Count() + (zestaw_.Serwer ? 1 : 0)) + QLatin1Char('\t') + SizeText(0, QChar(), zestaw_.RozmiarSQL)
          << QString() << QStringLiteral("Kopia danych podstawowych:")
          << kzwPliki(zestaw_.Podstawowe.Count()) + QLatin1Char('\t') + SizeText(0, QChar(), zestaw_.RozmiarPodstawowe) << QString()
          << QStringLiteral("- Kopia danych z folderów:")
          << kzwPliki(zestaw_.Foldery.Count()) + QLatin1Char('\t') + SizeText(0, QChar(), zestaw_.RozmiarFoldery);
    if (!zestaw_.Pominiete.isEmpty())
        lines << QString() << QStringLiteral("Bez hasła pominę pliki KSEF, certyfikatów i tokenów: ") + QString::number(zestaw_.Pominiete.size());
    info->setPlainText(lines.join(QLatin1Char('\n')));
}

// All checks that can refuse the backup come before the window is locked; from then on the method
// runs through to the result.
void TeKopiaZapasowa::bWykonajClick()
{
    TOpcjeKopii opcje;
    opcje.Folder = eDestFolder->text();
    // An unticked box passes an empty string, which stands for no second copy here and for no
    // password below.
    opcje.Folder2 = cbSkopiujDo->isChecked() ? eDestFolder2->text() : QString();
    opcje.Haslo = cbHaslo->isChecked() ? haslo_ : QString();
    opcje.Kompaktuj = cbKompaktujSQL->isChecked();
    // mkpath() also succeeds for a folder that already exists and creates missing parents. A
    // failure here leaves the window open, while the refusals further down try to close it.
    if (opcje.Folder.isEmpty() || !QDir().mkpath(opcje.Folder)) {
        MsgErrorJoin({QStringLiteral("Folder kopii zapasowych nie istnieje i nie można go utworzyć."), kzwNl, opcje.Folder});
        return;
    }
    qint64 wolne = 0;
    if (!MiejsceNaKopie(opcje.Folder, zestaw_, &wolne)) {
        MsgErrorJoin({QStringLiteral("Wygląda na to, że w wybranej lokalizacji brakuje miejsca do wykonania kopii zapasowej!"), kzwNl,
                      QStringLiteral("Nie mogę wykonać kopii zapasowej."), kzwNl, kzwNl,
                      QStringLiteral("Pamiętaj: Kopię zapasową wykonuj zawsze na dysku lokalnym, z pełnymi uprawnieniami i odpowiednią ilością "
                                     "wolnego miejsca. Potem kopię można skopiować na dysk sieciowy, CD lub USB."),
                      kzwNl, opcje.Folder, QStringLiteral("wolne"), SizeText(0, QChar(), wolne)});
        // reject() goes through done(), and done_ is still false, so the user is asked to confirm
        // and may stay in the window.
        reject();
        return;
    }
    const QString nazwa = StoreServices().NazwaTozsamosci ? StoreServices().NazwaTozsamosci() : QString();
    // The whole part of the value is the day: 45000.75, which is 18:00, becomes 45000, so the time
    // does not enter the archive names.
    const TDateTime dzis = std::floor(Now());
    const struct {
        TArchiwumKopii kind;
        QString pytanie;
    } istniejace[] = {{TArchiwumKopii::SQL, QStringLiteral("Plik kopii zapasowej SQL już istnieje, czy chcesz go najpierw usunąć?")},
                      {TArchiwumKopii::Podstawowe, QStringLiteral("Plik kopii zapasowej już istnieje, czy chcesz go najpierw usunąć?")},
                      {TArchiwumKopii::Foldery, QStringLiteral("Plik kopii zapasowej folderów już istnieje, czy chcesz go najpierw usunąć?")}};
    // Asks separately about each archive already present for today. A yes moves on to the next
    // kind; the first no gives up the whole backup, not just that archive.
    for (const auto& e : istniejace) {
        const QString path = NazwaArchiwumKopii(opcje.Folder, nazwa, dzis, e.kind);
        if (QFileInfo::exists(path)
            && !MsgAskJoin({e.pytanie, kzwNl, QStringLiteral("Wybierz NIE, aby anulować wykonywanie tej kopii zapasowej."), kzwNl, path})) {
            reject();
            return;
        }
    }
    // Index 0 is the options tab, added first. It is hidden so that the options cannot be changed
    // once the run has read them.
    pc->setTabVisible(0, false);
    pc->setCurrentWidget(tsLog);
    bWykonaj->setEnabled(false);
    bNieTerazTaKopia->setEnabled(false);
    // The callbacks below process events during the run, so the whole window is disabled until the
    // backup returns.
    setEnabled(false);
    TPostepKopii postep;
    postep.Status = [this](const QString& t) {
        sb->showMessage(t);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    postep.Log = [this](const QString& t) { mLog->appendPlainText(t); };
    postep.PlikSpakowany = [this](const QString& path, qint64 size, qint64 packed) {
        const QString t = JoinScalarValues({QFileInfo(path).fileName(), SizeText(0, QChar(), packed), ProcentKompresjiZIP(size, packed)});
        sb->showMessage(t);
        // The hook is tested before it is called, as it may be unset; the line goes to the log
        // file only when it returns true.
        if (ChilkatHooks.DebugSwitch && ChilkatHooks.DebugSwitch())
            WriteLogLine(t);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    postep.Procent = [this](int p) {
        // The bar disappears at 100 and comes back with the next lower value, so several archives
        // can use it one after another.
        if (p >= 100) {
            sepProgress->setVisible(false);
            sb->clearMessage();
            return;
        }
        // Set every time because the PokazPostep hook gives the same bar other ranges.
        sepProgress->setRange(0, 100);
        sepProgress->setFormat(QStringLiteral("Pakuję... %p%"));
        sepProgress->setValue(p);
        sepProgress->setVisible(true);
    };
    WykonajKopieZapasowa(opcje, zestaw_, wynik_, postep);
    // Clears the bar and the text even if the last reported percentage was below 100.
    sepProgress->setVisible(false);
    sb->clearMessage();
    setEnabled(true);
    // A compacting error is reported apart from the outcome, since the copy itself may still have
    // been made.
    if (!wynik_.BladKompaktowania.isEmpty())
        MsgErrorJoin({wynik_.BladKompaktowania});
    if (wynik_.Wykonana)
        MsgInfo(wynik_.Raport);
    else
        MsgErrorJoin({wynik_.Raport});
    // Opens the folder after a failure too, not only after a finished copy.
    if (cbPokazFolder->isChecked())
        platform::openWithDesktop(eDestFolder->text());
    // After a failure the window stays open so that the log can be read, and closing it then asks
    // first because done_ is still false.
    if (wynik_.Wykonana) {
        done_ = true;
        accept();
    }
}

void TeKopiaZapasowa::bNieTerazTaKopiaClick()
{
    // The postponement is recorded first, so it stands even if the compacting below fails.
    OdlozKopieZapasowa();
    if (cbKompaktujSQL->isChecked()) {
        sb->showMessage(QStringLiteral("Kompaktuję bazę SQL, czekaj."));
        QStringList messages;
        if (!KompaktujBazeSQL(messages))
            MsgErrorJoin({QStringLiteral("Nie udało się skompaktować bazy danych."), kzwNl, messages.join(QLatin1Char('\n'))});
        sb->clearMessage();
    }
    // Set before reject(), which would otherwise ask whether to close without a backup.
    done_ = true;
    reject();
}

// Closes without asking, by calling the base done() directly and past the override below.
void TeKopiaZapasowa::Porzuc()
{
    done_ = true;
    TwoxForm::done(QDialog::Rejected);
}

// True means the window may close. The question appears only while done_ is false.
bool TeKopiaZapasowa::FormCloseQuery()
{
    if (done_)
        return true;
    return MsgAskJoin({QStringLiteral("Czy na pewno zamknąć okienko? Kopia zapasowa NIE ZOSTAŁA WYKONANA!"), kzwNl,
                       QStringLiteral("Wykonywanie kopii zapasowych, a następnie ich prawidłowe przechowywanie, jest bardzo ważne.")},
                      true);
}

// QDialog sends accept(), reject(), the Esc key and the close button through done(), so this one
// override guards them all. Returning without the base call keeps exec() running.
void TeKopiaZapasowa::done(int r)
{
    if (r != QDialog::Accepted && !FormCloseQuery())
        return;
    TwoxForm::done(r);
}
