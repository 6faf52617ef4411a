#include "admin/ui/woxZIP.h"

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
#include "ui/woxHandlers.h"
#include "ui/woxInputBox.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString zipNl = QStringLiteral("\r\n");

std::optional<QString> zipOkno(TFileDialogRequest::Kind kind, const QString& title, const QString& folder, const QString& file = QString())
{
    if (!FileDialogHook)
        return std::nullopt;
    TFileDialogRequest r;
    r.kind = kind;
    r.title = title;
    r.folder = folder;
    r.fileName = file;
    if (kind != TFileDialogRequest::Folder)
        r.filter = QStringLiteral("Pliki ZIP|*.zip");
    return FileDialogHook(r);
}

QPushButton* zipPrzycisk(QWidget* parent, QGridLayout* g, int row, const char* name)
{
    auto* b = new QPushButton(QStringLiteral("..."), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFixedWidth(32);
    g->addWidget(b, row, 2);
    return b;
}

} // namespace

TeWoxZIP::TeWoxZIP(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeWoxZIP"));
    setWindowTitle(QStringLiteral("ZIP"));
    resize(720, 520);
    auto* main = new QVBoxLayout(this);
    pc = new QTabWidget(this);
    main->addWidget(pc);
    tsParametry = new QWidget(pc);
    tsParametry->setObjectName(QStringLiteral("tsParametry"));
    auto* g = new QGridLayout(tsParametry);
    const auto pole = [&](int row, const QString& caption, QLineEdit*& edit, const char* name) {
        g->addWidget(new QLabel(caption, tsParametry), row, 0);
        edit = new QLineEdit(tsParametry);
        edit->setObjectName(QString::fromLatin1(name));
        g->addWidget(edit, row, 1);
    };
    pole(0, QStringLiteral("Folder do zZIPowania:"), eFolder, "eFolder");
    connect(zipPrzycisk(tsParametry, g, 0, "bFolder"), &QPushButton::clicked, this, [this] { RunHandler([this] { eFolderButtonClick(); }); });
    pole(1, QStringLiteral("Nazwa pliku ZIP:"), ePlik, "ePlik");
    connect(zipPrzycisk(tsParametry, g, 1, "bPlik"), &QPushButton::clicked, this, [this] { RunHandler([this] { ePlikButtonClick(); }); });
    pole(2, QStringLiteral("Zabezpieczenie hasłem:"), eHaslo, "eHaslo");
    eHaslo->setEchoMode(QLineEdit::Password);
    eHaslo->setReadOnly(true);
    connect(zipPrzycisk(tsParametry, g, 2, "bHaslo"), &QPushButton::clicked, this, [this] { RunHandler([this] { eHasloButtonClick(); }); });
    pole(3, QStringLiteral("Maska plików:"), eMaskaPlikow, "eMaskaPlikow");
    eMaskaPlikow->setReadOnly(true);
    lbIlePlikow = new QLabel(tsParametry);
    lbIlePlikow->setObjectName(QStringLiteral("lbIlePlikow"));
    lbIlePlikow->setWordWrap(true);
    g->addWidget(lbIlePlikow, 4, 0, 1, 3);
    mListaPlikow = new QListWidget(tsParametry);
    mListaPlikow->setObjectName(QStringLiteral("mListaPlikow"));
    connect(mListaPlikow, &QListWidget::itemChanged, this, [this] { mListaPlikowClickCheck(); });
    g->addWidget(mListaPlikow, 5, 0, 1, 3);
    bWykonaj = new QPushButton(QStringLiteral("Wykonaj plik ZIP"), tsParametry);
    bWykonaj->setObjectName(QStringLiteral("bWykonaj"));
    bWykonaj->setDefault(true);
    connect(bWykonaj, &QPushButton::clicked, this, [this] { RunHandler([this] { bWykonajClick(); }); });
    g->addWidget(bWykonaj, 6, 2, 1, 1, Qt::AlignRight);
    g->setColumnStretch(1, 1);
    pc->addTab(tsParametry, QStringLiteral("Parametry"));

    tsLog = new QWidget(pc);
    tsLog->setObjectName(QStringLiteral("tsLog"));
    auto* l = new QVBoxLayout(tsLog);
    mLog = new QPlainTextEdit(tsLog);
    mLog->setObjectName(QStringLiteral("mLog"));
    mLog->setReadOnly(true);
    mLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    l->addWidget(mLog);
    sepProgress = new QProgressBar(tsLog);
    sepProgress->setVisible(false);
    l->addWidget(sepProgress);
    sb = new QStatusBar(tsLog);
    sb->setSizeGripEnabled(false);
    l->addWidget(sb);
    pc->addTab(tsLog, QStringLiteral("Log"));
    eMaskaPlikow->setText(maska_);
}

TeWoxZIP::~TeWoxZIP() = default;

void TeWoxZIP::Execute(const QString& Folder, const QString& FileName, TWykonajZIP& Result, const QStringList* Files, const QString& Password)
{
    Result = TWykonajZIP();
    QString folder = Folder;
    if (folder.isEmpty()) {
        const auto f = zipOkno(TFileDialogRequest::Folder, QStringLiteral("Wybierz folder do zZIPowania"), DesktopFolder());
        if (!f || f->isEmpty())
            MsgErrorAbort(QStringLiteral("Trzeba wskazać folder, który chcesz spakować!"));
        folder = *f;
    }
    TeWoxZIP w(TwoxForm::MainForm);
    if (Files)
        w.SetPliki(*Files);
    w.SetFolder(folder);
    w.SetNazwaPliku(FileName);
    w.SetHaslo(Password);
    if (w.exec() != QDialog::Accepted)
        return;
    Result.OK = true;
    Result.Maska = w.MaskaPlikow();
    Result.Folder = w.Folder();
    Result.PlikZIP = w.NazwaPliku();
    Result.IlePlikow = w.IlePlikow();
    Result.Rozmiar = w.RozmiarPlikow();
    // a 2 GiB archive or larger does not fit the count: it then holds the largest one that does
    Result.RozmiarZIP = qint32(qMin<qint64>(w.RozmiarZIP(), 0x7fffffff));
}

void TeWoxZIP::SetPliki(const QStringList& Files)
{
    podane_ = true;
    pliki_.clear();
    for (const QString& f : Files)
        pliki_ << PlikDoZIP(f);
    wypelnijListe();
}

void TeWoxZIP::SetFolder(const QString& Folder)
{
    folder_ = Folder;
    eFolder->setText(Folder);
    if (!podane_)
        pliki_ = PlikiFolderuDoZIP(folder_, maska_);
    wypelnijListe();
}

void TeWoxZIP::SetNazwaPliku(const QString& Name)
{
    plik_ = Name.isEmpty() ? DomyslnaNazwaZIP(DesktopFolder(), folder_, Now()) : Name;
    ePlik->setText(plik_);
}

void TeWoxZIP::wypelnijListe()
{
    const QSignalBlocker blok(mListaPlikow);
    mListaPlikow->clear();
    for (const TPlikDoZIP& p : pliki_) {
        auto* item = new QListWidgetItem(LiniaPlikuDoZIP(p), mListaPlikow);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    mListaPlikowClickCheck();
}

qint64 TeWoxZIP::RozmiarPlikow() const
{
    qint64 sum = 0;
    for (int i = 0; i < mListaPlikow->count() && i < pliki_.size(); ++i)
        if (mListaPlikow->item(i)->checkState() == Qt::Checked)
            sum += pliki_[i].Rozmiar;
    return sum;
}

qint64 TeWoxZIP::RozmiarZIP() const { return QFileInfo(plik_).size(); }

void TeWoxZIP::mListaPlikowClickCheck()
{
    int ticked = 0;
    for (int i = 0; i < mListaPlikow->count(); ++i)
        if (mListaPlikow->item(i)->checkState() == Qt::Checked)
            ++ticked;
    lbIlePlikow->setText(PodsumowanieDoZIP(folder_, int(pliki_.size()), ticked, RozmiarPlikow()));
}

void TeWoxZIP::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    FormShow();
}

void TeWoxZIP::FormShow() { pc->setCurrentWidget(tsParametry); }

void TeWoxZIP::eFolderButtonClick()
{
    const auto f = zipOkno(TFileDialogRequest::Folder, QStringLiteral("Wybierz folder do zZIPowania"), folder_.isEmpty() ? DesktopFolder() : folder_);
    if (f && !f->isEmpty()) {
        SetFolder(*f);
        if (ePlik->text().isEmpty())
            SetNazwaPliku(QString());
    }
}

void TeWoxZIP::ePlikButtonClick()
{
    const QFileInfo fi(plik_);
    const auto f = zipOkno(TFileDialogRequest::Save, QStringLiteral("Nazwa pliku ZIP"), fi.absolutePath(), fi.fileName());
    if (f && !f->isEmpty())
        SetNazwaPliku(*f);
}

void TeWoxZIP::eHasloButtonClick()
{
    TwoxFlexInputBoxArgs args;
    args.Caption = QStringLiteral("Hasło pliku ZIP");
    args.Label1 = QStringLiteral("#Podaj hasło (6-60 znaków)");
    args.Label2 = QStringLiteral("#Podaj jeszcze raz");
    TwoxFlexInputBoxResult r;
    woxFlexInputBox(args, r);
    if (!r.ok)
        return;
    if (r.text1.size() < 6)
        MsgErrorAbortJoin({QStringLiteral("Hasło musi mieć minimum 6 znaków.")});
    if (r.text1 != r.text2)
        MsgErrorAbortJoin({QStringLiteral("Hasła nie pasują!")});
    haslo_ = r.text1;
}

void TeWoxZIP::bWykonajClick()
{
    if (folder_.isEmpty()) {
        eFolderButtonClick();
        if (folder_.isEmpty())
            MsgErrorAbortJoin({QStringLiteral("Trzeba wybrać folder, który mam zZIPować! ")});
    }
    TWoxStrings files;
    for (int i = 0; i < mListaPlikow->count() && i < pliki_.size(); ++i)
        if (mListaPlikow->item(i)->checkState() == Qt::Checked)
            files.Add(pliki_[i].Sciezka);
    if (files.Count() == 0)
        MsgErrorAbortJoin({QStringLiteral("Nie wybrano żadnych plików do zZIPowania!")});
    plik_ = ePlik->text();
    const TDateTime start = Now();
    QString report = JoinValues(QStringLiteral(" · "), {DateTimeText(1, Now()), QStringLiteral("Plik ZIP")});
    AddLine(report, QStringLiteral("Nazwa pliku ZIP: ") + plik_);
    AddLine(report, QStringLiteral("Folder: ") + folder_);
    const qint64 wolne = DiskFreeSpace(folder_);
    AddLine(report, QStringLiteral("Wolne miejsce: ") + SizeText(0, QChar(), wolne));
    LogMsg(report);
    // the archive is written on its own drive: that one must hold it
    const qint64 wolneCelu = DiskFreeSpace(QFileInfo(plik_).absolutePath());
    if (wolneCelu >= 0 && wolneCelu < RozmiarPlikow()) {
        MsgInfoJoin({QStringLiteral("Wygląda na to, że w wybranej lokalizacji brakuje miejsca do wykonania pliku ZIP!"), zipNl, report});
        reject();
        return;
    }
    if (QFileInfo::exists(plik_)
        && !MsgAskJoin({QStringLiteral("Plik ZIP już istnieje, czy chcesz go najpierw usunąć?"), zipNl,
                        QStringLiteral("Wybierz NIE, aby anulować wykonywanie pliku ZIP."), zipNl, plik_})) {
        reject();
        return;
    }
    pc->setTabVisible(0, false);
    pc->setCurrentWidget(tsLog);
    mLog->appendPlainText(JoinValues(QStringLiteral(" · "), {QStringLiteral("Przygotowuję pliki..."), lbIlePlikow->text()}));
    setEnabled(false);
    sb->showMessage(QStringLiteral("Pakuję ") + QFileInfo(plik_).fileName());
    licznik_ = 0;
    const int total = files.Count();
    QString biezacy;
    // a line of the run: the log, the status line and the status bar, and with the debug switch the program log
    const auto zipKomunikat = [this](const QString& t) {
        mLog->appendPlainText(t);
        PokazStatusTekst(t);
        sb->showMessage(t);
        if (ChilkatHooks.DebugSwitch && ChilkatHooks.DebugSwitch())
            WriteLogLine(t);
    };
    TChilkatZipResult r;
    const QString temp = plik_ + QStringLiteral(".tworzony");
    QFile::remove(temp);
    TWoxChilkat::SpakujZIP(
        files, temp, r,
        [this, total, &biezacy, &zipKomunikat](const QString& path, bool&) {
            biezacy = path;
            const QString t = JoinScalarValues({QStringLiteral("Do spakowania...."), QFileInfo(path).fileName(),
                                                SizeText(0, QChar(), QFileInfo(path).size())});
            zipKomunikat(t);
            sepProgress->setVisible(true);
            sepProgress->setMaximum(total);
            sepProgress->setValue(++licznik_);
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        },
        [this, total, &files, &zipKomunikat](const QString& path, qint64 size, qint64 packed) {
            zipKomunikat(JoinScalarValues({QFileInfo(path).fileName(), SizeTextShort(quint32(qBound<qint64>(0, packed, 0xffffffff))),
                                           ProcentKompresjiZIP(size, packed)}));
            const int i = files.IndexOf(path);
            sepProgress->setVisible(true);
            sepProgress->setMaximum(total);
            sepProgress->setValue(i < 0 ? 0 : i + 1);
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        },
        [this, &biezacy](int procent) {
            if (procent >= 100) {
                sepProgress->setVisible(false);
            } else {
                sepProgress->setVisible(true);
                sepProgress->setMaximum(100);
                sepProgress->setValue(procent);
                sb->showMessage(JoinScalarValues({QStringLiteral("Pakuję"), biezacy, QString(QString::number(procent) + QLatin1Char('%'))}));
            }
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        },
        haslo_, folder_);
    bool ok = r.Ok;
    if (ok) {
        QFile::remove(plik_);
        ok = QFile::rename(temp, plik_);
        if (!ok)
            AddLine(r.Komunikaty, JoinScalarValues({QStringLiteral("Nie można zapisać pliku ZIP"), plik_}));
    }
    if (!ok)
        QFile::remove(temp);
    sepProgress->setVisible(false);
    mLog->appendPlainText(JoinScalarValues(
        {plik_, SizeText(0, QChar(), RozmiarZIP()), QStringLiteral("·"),
         PluralText(r.Ile, QStringLiteral("plik"), QStringLiteral("pliki"), QStringLiteral("plików"), QStringLiteral("żadnych plików")),
         QStringLiteral("·"),
         PluralText(r.Bledow, QStringLiteral("błąd"), QStringLiteral("błędy"), QStringLiteral("błędów"), QStringLiteral("żadnych błędów")),
         r.Komunikaty}));
    AddLine(report, QString());
    AddLine(report, JoinScalarValues({DateTimeText(1, Now()), QStringLiteral("Zakończono.")}));
    AddLine(report, QStringLiteral("Rozmiar pliku ZIP: ") + SizeText(0, QChar(), RozmiarZIP()));
    AddLine(report, QStringLiteral("Czas trwania: ") + DurationText(0, Now() - start));
    MsgInfo(report);
    setEnabled(true);
    if (ok)
        accept();
}
