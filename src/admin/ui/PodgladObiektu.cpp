/*
 * Turns an object's properties into text, one line each, and shows them in a read-only window.
 * TekstPolObiektu does the conversion without needing the window; WypelnijPola calls it at the end
 * of the constructor and whenever the checkbox changes. The form keeps a plain pointer to the
 * object, so the object must outlive it.
 */
#include "admin/ui/PodgladObiektu.h"

#include "core/woxDefs.h"
#include "core/woxProperties.h"
#include "core/woxStringList.h"
#include "store/WoxGenericList.h"
#include "ui/woxHandlers.h"
#include "ui/woxMemo.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

QString TekstPolObiektu(const TWoxCommonObject& object, bool puste)
{
    TWoxStrings lines;
    object.ListProperties(lines, quint16(plWordLines | (puste ? (plKeepEmpty | plKeepEmptyFalse) : 0)), QString(),
                          QString());
    QStringList out;
    for (int i = 0; i < lines.Count(); ++i) {
        QString line = lines.Strings(i);
        // A value with line breaks would otherwise spread over several lines and look like several
        // properties. The pair goes first, so that no '\r' is left over.
        line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        out << line;
    }
    return out.join(QLatin1Char('\n'));
}

TePodgladObiektu::TePodgladObiektu(TWoxCommonObject* object, QWidget* owner) : TwoxForm(owner), object_(object)
{
    setWindowTitle(QStringLiteral("Obiekt"));
    resize(720, 560);
    auto* uklad = new QVBoxLayout(this);
    auto* gora = new QHBoxLayout;
    cbPusteTez = new QCheckBox(QStringLiteral("pokaż niewypełnione pola"), this);
    gora->addWidget(cbPusteTez);
    gora->addStretch(1);
    uklad->addLayout(gora);
    pola = new T_woxMemo(this);
    pola->setReadOnly(true);
    pola->SetFontIBMPlexSans(true);
    pola->SetTabWidth(160);
    uklad->addWidget(pola, 1);
    connect(cbPusteTez, &QCheckBox::toggled, this, [this] { RunHandler([this] { WypelnijPola(); }); });
    if (object_) {
        // A name that cannot be read leaves the general title in place, and the fields are still
        // listed.
        try {
            setWindowTitle(object_->GetNazwaObiektu());
        } catch (const std::exception&) {
        }
    }
    RunHandler([this] { WypelnijPola(); });
}

bool TePodgladObiektu::Pokaz(TWoxCommonObject* object)
{
    if (!object)
        return false;
    TePodgladObiektu w(object);
    return w.exec() == QDialog::Accepted;
}

void TePodgladObiektu::WypelnijPola()
{
    if (!object_) {
        pola->clear();
        return;
    }
    pola->setPlainText(TekstPolObiektu(*object_, cbPusteTez->isChecked()));
}
