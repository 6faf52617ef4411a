#pragma once
// The maker's contractor geolocation page (by address) in the browser control, with a notice
// that the module is still being built. Opened only by its class name.
#include "ui/woxForm.h"

#include <QUrl>

class TWoxLabel;
class TwoxEdge;

class TeGeolokalizacja : public TwoxForm {
    Q_OBJECT
public:
    explicit TeGeolokalizacja(QWidget* owner = nullptr);

    void FormShow();
    void edgeActive();
    static QUrl AdresStrony();

    TWoxLabel* WoxLabel1 = nullptr;
    TwoxEdge* edge = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};
