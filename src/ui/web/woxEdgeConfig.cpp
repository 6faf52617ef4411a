/*
 * Shows the folders and privacy state of a browser control in a modal dialog and lets the user
 * change its data folder, download folder and tracking level. Wypelnij is the one place that
 * copies the control's state into the widgets. The slider handler and chooseFolder therefore write
 * a change to the control first and then call Wypelnij, so that the dialog shows what the control
 * reports back. Changes reach the control as they are made, and closing the dialog does not undo
 * them.
 */
#include "ui/web/woxEdgeConfig.h"

#include "core/woxFileInfo.h"
#include "core/woxJednostki.h"
#include "ui/web/woxEdge.h"

#include <QApplication>
#include <QCheckBox>
#include <QDirIterator>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// Adds one captioned row to the form: a read-only edit with an optional button beside it and an
// optional label below. bottom and button are output parameters, and null leaves that widget out.
// The widgets are made without a parent; adding box to the form gives them their owner, so nobody
// deletes them by hand.
QLineEdit* configEdit(QFormLayout* form, const QString& caption, QLabel** bottom, QPushButton** button)
{
    auto* box = new QWidget;
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    auto* h = new QHBoxLayout;
    auto* e = new QLineEdit;
    e->setReadOnly(true);
    h->addWidget(e, 1);
    if (button) {
        *button = new QPushButton(QStringLiteral("…"));
        h->addWidget(*button);
    }
    v->addLayout(h);
    if (bottom) {
        *bottom = new QLabel;
        v->addWidget(*bottom);
    }
    form->addRow(caption, box);
    return e;
}

} // namespace

// Edge is not owned: it must not be null and must outlive the dialog. The fields stay empty until
// Wypelnij is called.
TewoxEdgeConfig::TewoxEdgeConfig(TwoxEdge* Edge, QWidget* owner) : TwoxForm(owner), edge_(Edge)
{
    setObjectName(QStringLiteral("ewoxEdgeConfig"));
    setWindowTitle(QStringLiteral("Konfiguracja zawartości aktywnej"));
    auto* lay = new QVBoxLayout(this);
    auto* gPrivacy = new QGroupBox(QStringLiteral("Bezpieczeństwo i prywatność"), this);
    auto* gStorage = new QGroupBox(QStringLiteral("Zapisywanie danych:"), this);
    lay->addWidget(gPrivacy);
    lay->addWidget(gStorage);
    auto* p = new QVBoxLayout(gPrivacy);
    cbPasswordAutosave = new QCheckBox(QStringLiteral("automatycznie zapisuj hasła"));
    cbReputationChecking = new QCheckBox(QStringLiteral("sprawdzaj reputację strony"));
    cbSingleSignOn = new QCheckBox(QStringLiteral("tryb SSO (single sign on)"));
    cbTrackingPrevention = new QCheckBox(QStringLiteral("Zabezpieczenie przed śledzeniem:"));
    cbPrivateMode = new QCheckBox(QStringLiteral("tryb przeglądania prywatnego"));
    cbLowMemoryUsage = new QCheckBox(QStringLiteral("niskie zużycie pamięci"));
    cbDataFolderExclusive = new QCheckBox(QStringLiteral("folder danych na wyłączność"));
    cbDeleteAtEnd = new QCheckBox(QStringLiteral("usuń pliki na koniec pracy"));
    tbTrackingPrevLevel = new QSlider(Qt::Horizontal);
    tbTrackingPrevLevel->setRange(0, 3);
    lTrackingLevel = new QLabel;
    for (QCheckBox* cb : {cbPasswordAutosave, cbReputationChecking, cbSingleSignOn})
        p->addWidget(cb);
    auto* track = new QHBoxLayout;
    track->addWidget(cbTrackingPrevention);
    track->addWidget(tbTrackingPrevLevel);
    track->addWidget(lTrackingLevel);
    p->addLayout(track);
    for (QCheckBox* cb : {cbPrivateMode, cbLowMemoryUsage, cbDataFolderExclusive, cbDeleteAtEnd})
        p->addWidget(cb);
    // The boxes only show the engine's state.
    for (QCheckBox* cb : {cbPasswordAutosave, cbReputationChecking, cbSingleSignOn, cbTrackingPrevention, cbPrivateMode,
                          cbLowMemoryUsage, cbDataFolderExclusive, cbDeleteAtEnd})
        cb->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Switches the engine does not have are shown off and greyed.
    for (QCheckBox* cb : {cbPasswordAutosave, cbReputationChecking, cbSingleSignOn, cbLowMemoryUsage, cbDataFolderExclusive,
                          cbDeleteAtEnd})
        cb->setEnabled(false);

    auto* form = new QFormLayout(gStorage);
    QPushButton* bData = nullptr;
    QPushButton* bDownload = nullptr;
    eProfilePath = configEdit(form, QStringLiteral("folder profilu przeglądarki:"), &lProfilePath, nullptr);
    eProfileName = configEdit(form, QStringLiteral("profil przeglądania:"), nullptr, nullptr);
    // The row is hidden right after this by its position as the last one, so no other row may be
    // added in between.
    eBrowserFolder = configEdit(form, QStringLiteral("folder przeglądania:"), &lBrowserFolder, nullptr);
    // the engine is the one installed with the program: no browser folder can be chosen
    form->setRowVisible(form->rowCount() - 1, false);
    eDataFolder = configEdit(form, QStringLiteral("folder zapisywania danych:"), &lDataFolder, &bData);
    eDownloadFolder = configEdit(form, QStringLiteral("folder pobierania plików:"), &lDownloadFolder, &bDownload);
    connect(bData, &QPushButton::clicked, this, [this] { chooseFolder(2); });
    connect(bDownload, &QPushButton::clicked, this, [this] { chooseFolder(3); });
    // Moving the slider sets the level on the profile, then the refill reads it back, so slider
    // and text end on the level really in force. A value equal to the current level changes
    // nothing and is dropped before the folders are counted again.
    connect(tbTrackingPrevLevel, &QSlider::valueChanged, this, [this](int v) {
        if (v == edge_->TrackingPrevention())
            return;
        edge_->SetTrackingPrevention(v);
        Wypelnij();
    });
}

TewoxEdgeConfig::~TewoxEdgeConfig() = default;

// Walks the whole tree on every call and adds up file sizes, hidden and system entries included;
// directories are not counted. Files of 100 and 200 bytes give a count of 2 and a size of 300 for
// SizeText to format, and an empty folder gives 0 files, not "-".
QString TewoxEdgeConfig::FolderStatsText(const QString& Folder)
{
    if (Folder.isEmpty() || !QFileInfo(Folder).isDir())
        return QStringLiteral("-");
    qint64 count = 0;
    qint64 size = 0;
    QDirIterator it(Folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++count;
        size += it.fileInfo().size();
    }
    return QStringLiteral("plików: ") + QString::number(count) + QStringLiteral(" · ") + SizeText(1, QLatin1Char(' '), size);
}

// On is tested first, so false gives "- wyłączone" whatever the level; with true, 2 gives "**
// zrównoważone" and a level outside 0 to 3 gives "nieznane".
QString TewoxEdgeConfig::TrackingLevelText(bool On, int Level)
{
    if (!On)
        return QStringLiteral("- wyłączone");
    switch (Level) {
    case 0: return QStringLiteral("- brak");
    case 1: return QStringLiteral("* podstawowe");
    case 2: return QStringLiteral("** zrównoważone");
    case 3: return QStringLiteral("*** ścisłe");
    default: return QStringLiteral("nieznane");
    }
}

// Counting the files can take a while, hence the wait cursor. Override cursors stack in Qt, so
// every path out must restore the one set here; an early return would leave the program with the
// wait cursor.
void TewoxEdgeConfig::Wypelnij()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString profilePath = edge_->ProfileFolder();
    const QString download = edge_->DownloadFolder();
    eProfilePath->setText(profilePath);
    lProfilePath->setText(FolderStatsText(profilePath));
    eProfileName->setText(edge_->ProfileName());
    eBrowserFolder->setText(edge_->BrowserFolder);
    lBrowserFolder->setText(FolderStatsText(edge_->BrowserFolder));
    eDataFolder->setText(edge_->DataFolder);
    lDataFolder->setText(FolderStatsText(edge_->DataFolder));
    eDownloadFolder->setText(download);
    lDownloadFolder->setText(FolderStatsText(download));
    cbPasswordAutosave->setChecked(false);
    cbReputationChecking->setChecked(false);
    cbSingleSignOn->setChecked(false);
    // the engine's prevention (the profile's cookie filter) is always there; level 0 is its "none"
    const int level = edge_->TrackingPrevention();
    cbTrackingPrevention->setChecked(true);
    cbPrivateMode->setChecked(edge_->ProfilePrivate());
    cbLowMemoryUsage->setChecked(false);
    cbDataFolderExclusive->setChecked(false);
    cbDeleteAtEnd->setChecked(false);
    {
        // Filling the slider is not a user's choice, so its valueChanged signal is held back until
        // the end of this block.
        const QSignalBlocker quiet(tbTrackingPrevLevel);
        tbTrackingPrevLevel->setValue(level);
    }
    lTrackingLevel->setText(TrackingLevelText(true, level));
    QApplication::restoreOverrideCursor();
}

// A which of 2 means the data folder and any other value the download folder; cancelling leaves
// both as they were. A new data folder is only stored in the control and shows at once in its own
// field, while the profile path keeps naming the folder of the running profile. A new download
// folder goes straight to the profile.
void TewoxEdgeConfig::chooseFolder(int which)
{
    const QString current = which == 2 ? edge_->DataFolder : edge_->DownloadFolder();
    TwoxSelectFolder chosen;
    if (!SelectFolderDialog(current, chosen) || !chosen.Ok)
        return;
    if (which == 2)
        edge_->DataFolder = chosen.Folder;
    else if (edge_->Active())
        edge_->SetDownloadFolder(chosen.Folder);
    Wypelnij();
}

// The dialog lives on the stack and exec blocks until it is closed, so Wypelnij has to run before
// it.
bool TewoxEdgeConfig::Pokaz(TwoxEdge* Edge)
{
    if (!Edge || !Edge->Active())
        return false;
    TewoxEdgeConfig dialog(Edge, nullptr);
    dialog.Wypelnij();
    return dialog.exec() == QDialog::Accepted;
}
