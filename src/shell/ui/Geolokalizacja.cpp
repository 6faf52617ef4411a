/*
 * Shows one web page in an embedded browser control under a notice label. Showing the window calls
 * FormShow, which activates the control; the control reports back through OnActive, and edgeActive
 * then sets the engine up and loads the address from AdresStrony. The address is therefore not set
 * in the constructor but waits for that callback.
 */
#include "shell/ui/Geolokalizacja.h"

#include "ui/web/woxEdge.h"
#include "ui/woxColor.h"
#include "ui/woxLabel.h"
#include "ui/woxTextDraw.h"

#include <QShowEvent>
#include <QVBoxLayout>

TeGeolokalizacja::TeGeolokalizacja(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeGeolokalizacja"));
    setWindowTitle(QStringLiteral("Geolokalizacja"));
    SetBorderWidth(8);
    resize(900, 600);
    setAutoFillBackground(true);
    QPalette p = palette();
    // Both roles are set together, so dark text stays on a white ground whatever palette the
    // application uses.
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
    QFont f(QStringLiteral("Segoe UI"));
    f.setPixelSize(12);
    setFont(f);

    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(8, 8, 8, 8);
    uklad->setSpacing(0);
    WoxLabel1 = new TWoxLabel(this);
    WoxLabel1->setObjectName(QStringLiteral("WoxLabel1"));
    WoxLabel1->setFixedHeight(24);
    WoxLabel1->SetAlignment(taCenter);
    WoxLabel1->SetTransparent(false);
    WoxLabel1->SetColor(RGBToColor(224, 234, 181));
    WoxLabel1->SetInnerBorder(4);
    WoxLabel1->SetCaption(QStringLiteral("Moduł jest w trybie roboczym. Nie osiągnął jeszcze pełnej funkcjonalności."));
    uklad->addWidget(WoxLabel1);

    edge = new TwoxEdge(this);
    edge->setObjectName(QStringLiteral("edge"));
    edge->AutoFilterAll = false;
    // Hooked up here, before any show event can activate the control, because edgeActive is the
    // one place that loads the page.
    edge->OnActive = [this](TwoxEdge*) { edgeActive(); };
    uklad->addWidget(edge, 1);
}

QUrl TeGeolokalizacja::AdresStrony() { return QUrl(QStringLiteral("https://app.ruviro.pl/pakiet/geo")); }

void TeGeolokalizacja::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    FormShow();
}

void TeGeolokalizacja::FormShow()
{
    edge->Activate();
    edge->SetActive(true);
}

void TeGeolokalizacja::edgeActive()
{
    // the page runs its own scripts, but may not open the engine's dialogs, reach the
    // program or show the engine's own pages
    edge->Settings.HostObjectsAllowed = false;
    edge->Settings.DefaultScriptDialogs = false;
    edge->SetScriptEnabled(true);
    edge->Settings.WebMessages = false;
    edge->Settings.DefaultContextMenus = false;
    edge->Settings.DevTools = false;
    edge->Settings.BuiltInErrorPage = false;
    edge->Settings.StatusBar = false;
    // The assignments above fill fields of Settings; they are applied before SetUri so that the
    // page already loads under them.
    edge->ApplyEngineSettings();
    edge->SetUri(AdresStrony());
}
