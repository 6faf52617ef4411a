/*
 * Lists the entries of one archive and unpacks the whole of it into a chosen folder. Execute
 * settles the archive path, runs the window modally and copies the figures out only when the
 * window was accepted. SetNazwaPliku reads the listing into wynik_, and the entry list, the
 * summary, the password row, the free space check and the percentages shown while unpacking all
 * rest on it, so it has to run before bWykonajClick. That method checks the input, switches to the
 * log page, unpacks with two progress callbacks and accepts only on success.
 */
#include "admin/ui/woxZIPplik.h"

#include "admin/woxPlikiZIP.h"
#include "core/WoxFiles.h"
#include "core/woxCheckFolder.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFileInfo.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "core/woxOdmiana.h"
#include "core/woxStatus.h"
#include "core/woxStrings.h"
#include "mail/woxChilkat.h"
#include "platform/Processes.h"
#include "ui/woxHandlers.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString zipPlikNl = QStringLiteral("\r\n");

// Gives nullopt when no dialog hook is installed, otherwise the hook's answer. Callers also treat
// an empty path as no choice. The name pattern, filter and must-exist rule are set only when a
// file is asked for.
std::optional<QString> zipPlikOkno(bool folder, const QString& title, const QString& start)
{
    if (!FileDialogHook)
        return std::nullopt;
    TFileDialogRequest r;
    r.kind = folder ? TFileDialogRequest::Folder : TFileDialogRequest::Open;
    r.title = title;
    r.folder = start;
    if (!folder) {
        r.fileName = QStringLiteral("*.zip");
        r.filter = QStringLiteral("Pliki ZIP|*.zip");
        r.mustExist = true;
    }
    return FileDialogHook(r);
}

} // namespace

TeWoxZIPplik::TeWoxZIPplik(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeWoxZIPplik"));
    setWindowTitle(QStringLiteral("Plik ZIP"));
    resize(720, 520);
    auto* main = new QVBoxLayout(this);
    pc = new QTabWidget(this);
    main->addWidget(pc);
    tsParametry = new QWidget(pc);
    tsParametry->setObjectName(QStringLiteral("tsParametry"));
    auto* g = new QGridLayout(tsParametry);
    lbIlePlikow = new QLabel(tsParametry);
    lbIlePlikow->setObjectName(QStringLiteral("lbIlePlikow"));
    lbIlePlikow->setWordWrap(true);
    g->addWidget(lbIlePlikow, 0, 0, 1, 3);
    mListaPlikow = new QListWidget(tsParametry);
    mListaPlikow->setObjectName(QStringLiteral("mListaPlikow"));
    g->addWidget(mListaPlikow, 1, 0, 1, 3);
    // Builds one row of label, edit and "..." button. The edit comes in as a reference to the
    // member pointer, so the member itself gets the new widget.
    const auto pole = [&](int row, const QString& caption, QLineEdit*& edit, const char* name, std::function<void()> click) {
        g->addWidget(new QLabel(caption, tsParametry), row, 0);
        edit = new QLineEdit(tsParametry);
        edit->setObjectName(QString::fromLatin1(name));
        g->addWidget(edit, row, 1);
        auto* b = new QPushButton(QStringLiteral("..."), tsParametry);
        b->setFixedWidth(32);
        g->addWidget(b, row, 2);
        // The inner lambda copies click: the button is pressed long after this helper and its
        // parameters are gone.
        connect(b, &QPushButton::clicked, this, [click] { RunHandler(click); });
    };
    pole(2, QStringLiteral("Wypakuj do folderu:"), eFolder, "eFolder", [this] { WybierzFolder(); });
    pole(3, QStringLiteral("Nazwa pliku ZIP:"), ePlik, "ePlik", [this] { WybierzPlik(); });
    // Typing here would change the path without reading the new archive's listing; a new name has
    // to come through SetNazwaPliku.
    ePlik->setReadOnly(true);
    // textEdited reports typing but not setText, so SetFolder does not come back through this
    // connection.
    connect(eFolder, &QLineEdit::textEdited, this, [this](const QString& t) { folder_ = t; });
    cbTylkoNowsze = new QCheckBox(QStringLiteral("tylko nowsze pliki"), tsParametry);
    cbTylkoNowsze->setObjectName(QStringLiteral("cbTylkoNowsze"));
    g->addWidget(cbTylkoNowsze, 4, 1);
    pHaslo = new QWidget(tsParametry);
    pHaslo->setObjectName(QStringLiteral("pHaslo"));
    auto* h = new QHBoxLayout(pHaslo);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel(QStringLiteral("Wpisz hasło:"), pHaslo));
    eHaslo = new QLineEdit(pHaslo);
    eHaslo->setObjectName(QStringLiteral("eHaslo"));
    eHaslo->setEchoMode(QLineEdit::Password);
    h->addWidget(eHaslo, 1);
    // Stays hidden until SetNazwaPliku finds an encrypted archive.
    pHaslo->setVisible(false);
    g->addWidget(pHaslo, 5, 0, 1, 3);
    cbOtworzFolder = new QCheckBox(QStringLiteral("otwórz folder po rozpakowaniu"), tsParametry);
    cbOtworzFolder->setObjectName(QStringLiteral("cbOtworzFolder"));
    g->addWidget(cbOtworzFolder, 6, 1);
    bWykonaj = new QPushButton(QStringLiteral("Wypakuj plik ZIP"), tsParametry);
    bWykonaj->setObjectName(QStringLiteral("bWykonaj"));
    bWykonaj->setDefault(true);
    connect(bWykonaj, &QPushButton::clicked, this, [this] { RunHandler([this] { bWykonajClick(); }); });
    g->addWidget(bWykonaj, 7, 1, 1, 2, Qt::AlignRight);
    g->setColumnStretch(1, 1);
    pc->addTab(tsParametry, QStringLiteral("Parametry"));

    tsLog = new QWidget(pc);
    tsLog->setObjectName(QStringLiteral("tsLog"));
    auto* l = new QVBoxLayout(tsLog);
    lbInfo = new QLabel(tsLog);
    lbInfo->setObjectName(QStringLiteral("lbInfo"));
    l->addWidget(lbInfo);
    mLog = new QPlainTextEdit(tsLog);
    mLog->setObjectName(QStringLiteral("mLog"));
    mLog->setReadOnly(true);
    mLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    l->addWidget(mLog);
    pc->addTab(tsLog, QStringLiteral("Log"));
}

TeWoxZIPplik::~TeWoxZIPplik() = default;

void TeWoxZIPplik::Execute(const QString& FileName, const QString& Password, TOtworzZIP& Result, bool AskFolder, const QString& Folder)
{
    // Cleared first, so that a return before the end leaves OK false and the figures at zero.
    Result = TOtworzZIP();
    QString plik = FileName;
    if (plik.isEmpty()) {
        const auto f = zipPlikOkno(false, QStringLiteral("Otwórz plik ZIP"), DesktopFolder());
        // No hook, or a dialog closed without a choice, ends the call before a window is built.
        if (!f || f->isEmpty())
            return;
        plik = *f;
    }
    QString folder = Folder;
    if (folder.isEmpty() && AskFolder) {
        // Giving up here does not end the call: the folder stays empty and bWykonajClick asks for
        // it again.
        if (const auto f = zipPlikOkno(true, QStringLiteral("Wybierz folder docelowy"), DesktopFolder()))
            folder = *f;
    }
    // The window lives on the stack, so its values have to be copied into Result before this
    // method returns.
    TeWoxZIPplik w(TwoxForm::MainForm);
    w.SetNazwaPliku(plik);
    w.SetFolder(folder);
    w.eHaslo->setText(Password);
    // bWykonajClick accepts the window only after a successful extraction, so OK set below means
    // that the files were unpacked.
    if (w.exec() != QDialog::Accepted)
        return;
    Result.OK = true;
    Result.Folder = w.Folder();
    Result.PlikZIP = w.NazwaPliku();
    Result.IlePlikow = w.IlePlikow();
    Result.Rozmiar = w.RozmiarPlikow();
    // The field has 32 bits, so larger sizes are held at its maximum: an archive of 3221225472
    // bytes is given as 2147483647.
    Result.RozmiarZIP = qint32(qMin<qint64>(w.RozmiarZIP(), 0x7fffffff));
}

// Asks the disk at each call; a file that does not exist gives 0.
qint64 TeWoxZIPplik::RozmiarZIP() const { return QFileInfo(plik_).size(); }

void TeWoxZIPplik::SetFolder(const QString& Folder)
{
    folder_ = Folder;
    eFolder->setText(Folder);
}

void TeWoxZIPplik::SetNazwaPliku(const QString& Name)
{
    plik_ = Name;
    ePlik->setText(Name);
    TWoxStrings names;
    // Fills both the plain names and wynik_, whose parallel lists hold the date and sizes at the
    // same position as the entry.
    TWoxChilkat::ListaPlikowZIP(names, plik_, wynik_);
    nazwy_.clear();
    for (int i = 0; i < names.Count(); ++i)
        nazwy_ << names.Strings(i);
    nazwy_.sort();
    // Names are sorted and made unique, so IlePlikow counts distinct names, not the raw entries.
    nazwy_.removeDuplicates();
    mListaPlikow->clear();
    // each line carries its own entry's date and sizes, whatever order the archive keeps
    for (const QString& name : nazwy_) {
        // indexOf finds the first entry of that name. Should it find none, e is -1 and value()
        // below gives defaults instead of reading outside the lists.
        const int e = int(wynik_.Wpisy.indexOf(name));
        auto* item = new QListWidgetItem(LiniaWpisuZIP(wynik_.Daty.value(e), wynik_.Rozmiary.value(e), name, wynik_.RozmiarySpakowane.value(e)),
                                         mListaPlikow);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    lbIlePlikow->setText(PodsumowanieArchiwumZIP(int(nazwy_.size()), wynik_));
    // Set on each load, so changing from an encrypted archive to a plain one hides the row again.
    pHaslo->setVisible(wynik_.Zaszyfrowany);
}

void TeWoxZIPplik::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    FormShow();
}

// Runs at each show, so the window opens on the parameters page.
void TeWoxZIPplik::FormShow() { pc->setCurrentWidget(tsParametry); }

void TeWoxZIPplik::WybierzPlik()
{
    // The dialog starts beside the present archive, or on the desktop when there is none.
    const auto f = zipPlikOkno(false, QStringLiteral("Otwórz plik ZIP"), plik_.isEmpty() ? DesktopFolder() : QFileInfo(plik_).absolutePath());
    if (f && !f->isEmpty())
        SetNazwaPliku(*f);
}

void TeWoxZIPplik::WybierzFolder()
{
    const auto f = zipPlikOkno(true, QStringLiteral("Wybierz docelowy folder do zZIPowania"), folder_);
    // Closing the dialog without a choice keeps the former folder; bWykonajClick therefore tests
    // folder_ again after this call.
    if (f && !f->isEmpty())
        SetFolder(*f);
}

void TeWoxZIPplik::bWykonajClick()
{
    // Takes the text as it stands in the field, whichever way it got there.
    folder_ = eFolder->text();
    if (folder_.isEmpty()) {
        WybierzFolder();
        if (folder_.isEmpty())
            MsgErrorAbortJoin({QStringLiteral("Trzeba wybrać folder, który mam zZIPować! ")});
    }
    // The question is asked only when FolderMaPliki reports files; a refusal leaves the window
    // open and unchanged.
    if (FolderMaPliki(folder_)
        && !MsgAskJoin({QStringLiteral("Folder nie jest pusty, są w nim pliki. Czy chcesz kontynuować?"), zipPlikNl,
                        QStringLiteral("Pliki mogą zostać nadpisane!"), zipPlikNl, folder_}))
        return;
    if (nazwy_.isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Nie ma żadnych plików do zZIPowania!")});
    // Stops before any extraction starts when the listing says encrypted and no password was
    // typed.
    if (wynik_.Zaszyfrowany && eHaslo->text().isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Plik jest zabezpieczony hasłem!"), zipPlikNl, QStringLiteral("Trzeba podać hasło, aby wypakować zawartość.")});
    const TDateTime start = Now();
    QString report = JoinValues(QStringLiteral(" · "), {DateTimeText(1, Now()), QStringLiteral("Plik ZIP")});
    AddLine(report, QStringLiteral("Nazwa pliku ZIP: ") + plik_);
    AddLine(report, QStringLiteral("Folder: ") + folder_);
    const qint64 wolne = DiskFreeSpace(folder_);
    AddLine(report, QStringLiteral("Wolne miejsce: ") + SizeText(0, QChar(), wolne));
    LogMsg(report);
    // A negative value counts as unknown and skips the check. Otherwise the free space must reach
    // the sum of sizes from the listing: 500 MB free for 700 MB of files ends here, an equal
    // amount goes on.
    if (wolne >= 0 && wolne < wynik_.SumaRozmiarow) {
        MsgInfoJoin({QStringLiteral("Wygląda na to, że w wybranej lokalizacji brakuje miejsca do wykonania pliku ZIP!"), zipPlikNl, report});
        reject();
        return;
    }
    pc->setTabVisible(0, false);
    pc->setCurrentWidget(tsLog);
    // The callbacks below let the event loop run during the extraction, so the form is disabled to
    // keep a second start or a change of fields from cutting in.
    setEnabled(false);
    PokazStatusJoin({QStringLiteral("Wypakowuję"), QFileInfo(plik_).fileName(), QStringLiteral("do"), folder_});
    TChilkatZipResult r;
    TWoxChilkat::RozpakujZIP(
        plik_, folder_, r,
        [this](const QString& path) {
            // the entry's sizes come from the listing: its path below the folder names it
            const int i = wynik_.Wpisy.indexOf(QDir(folder_).relativeFilePath(path));
            // With the folder "/out", the path "/out/a/b.txt" is looked up as "a/b.txt". If the
            // entry is not listed, or either size list is shorter, the percentage stays empty.
            const QString procent = i >= 0 && i < wynik_.Rozmiary.size() && i < wynik_.RozmiarySpakowane.size()
                                        ? ProcentKompresjiZIP(wynik_.Rozmiary.at(i), wynik_.RozmiarySpakowane.at(i))
                                        : QString();
            const QString t = JoinScalarValues({QFileInfo(path).fileName(), SizeTextShort64(QFileInfo(path).size()), procent});
            lbInfo->setText(t);
            // Paints at once; update() would only queue the painting.
            lbInfo->repaint();
            if (ChilkatHooks.DebugSwitch && ChilkatHooks.DebugSwitch())
                WriteLogLine(t);
            // Lets painting and timers go on while clicks and keys stay queued.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        },
        [](int procent) {
            // Reaching 100 removes the progress display, if a hook for that is installed; lower
            // values are shown as a part of 100.
            if (procent >= 100) {
                if (StatusHooks.UkryjPostep)
                    StatusHooks.UkryjPostep();
            } else {
                PokazPostepTekst(procent, 100, QStringLiteral("Pakuję..."));
            }
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        },
        cbTylkoNowsze->isChecked(), eHaslo->text());
    PokazStatus(QString());
    // A negative file count is raised to 0, which PluralText words as no files.
    mLog->appendPlainText(JoinScalarValues(
        {plik_, SizeText(0, QChar(), RozmiarZIP()), QStringLiteral("·"),
         PluralText(qMax(r.Ile, 0), QStringLiteral("plik"), QStringLiteral("pliki"), QStringLiteral("plików"), QStringLiteral("żadnych plików")),
         QStringLiteral("·"),
         PluralText(r.Bledow, QStringLiteral("błąd"), QStringLiteral("błędy"), QStringLiteral("błędów"), QStringLiteral("żadnych błędów")),
         r.Komunikaty}));
    AddLine(report, QString());
    AddLine(report, JoinScalarValues({DateTimeText(1, Now()), QStringLiteral("Zakończono.")}));
    AddLine(report, QStringLiteral("Czas trwania: ") + DurationText(0, Now() - start));
    // Errors without a message on an encrypted archive are taken to mean a wrong password;
    // otherwise the extraction's own messages go into the report.
    if (!r.Ok)
        AddLine(report, r.Bledow > 0 && r.Komunikaty.isEmpty() && wynik_.Zaszyfrowany ? QStringLiteral("Nieprawidłowe hasło.") : r.Komunikaty);
    MsgInfo(report);
    setEnabled(true);
    // On failure the form stays open with the log in view, and Execute's Result is not filled as
    // long as the window is not accepted.
    if (r.Ok) {
        if (cbOtworzFolder->isChecked())
            platform::openWithDesktop(folder_);
        accept();
    }
}
