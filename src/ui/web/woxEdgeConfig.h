#pragma once
// The privacy and storage settings of an active browser control: its folders with their file
// counts and sizes, the engine's switches (shown only) and the profile's tracking-prevention
// level (third-party cookies refused from level 1 up).
#include "ui/woxForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSlider;
class TwoxEdge;

class TewoxEdgeConfig : public TwoxForm {
    Q_OBJECT
public:
    explicit TewoxEdgeConfig(TwoxEdge* Edge, QWidget* owner = nullptr);
    ~TewoxEdgeConfig() override;

    // False at once for a missing or inactive control.
    static bool Pokaz(TwoxEdge* Edge);
    // "plików: n · size" of a folder and everything below it; "-" for a missing folder.
    static QString FolderStatsText(const QString& Folder);
    static QString TrackingLevelText(bool On, int Level);

    void Wypelnij();

    QLineEdit* eProfilePath = nullptr;
    QLineEdit* eProfileName = nullptr;
    QLineEdit* eBrowserFolder = nullptr;
    QLineEdit* eDataFolder = nullptr;
    QLineEdit* eDownloadFolder = nullptr;
    QLabel* lProfilePath = nullptr;
    QLabel* lBrowserFolder = nullptr;
    QLabel* lDataFolder = nullptr;
    QLabel* lDownloadFolder = nullptr;
    QCheckBox* cbPasswordAutosave = nullptr;
    QCheckBox* cbReputationChecking = nullptr;
    QCheckBox* cbSingleSignOn = nullptr;
    QCheckBox* cbTrackingPrevention = nullptr;
    QCheckBox* cbPrivateMode = nullptr;
    QCheckBox* cbLowMemoryUsage = nullptr;
    QCheckBox* cbDataFolderExclusive = nullptr;
    QCheckBox* cbDeleteAtEnd = nullptr;
    QSlider* tbTrackingPrevLevel = nullptr;
    QLabel* lTrackingLevel = nullptr;

private:
    void chooseFolder(int which);
    TwoxEdge* edge_;
};
